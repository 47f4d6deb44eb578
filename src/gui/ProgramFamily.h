// SPDX-License-Identifier: GPL-3.0-or-later
// What each program of the family says about itself: its names, the texts of its caption,
// About box and command line, its help pages and icons. One table for the family, so that a
// further radio model costs a row here, its profile and a few pages.
#pragma once

#include "radio/ModelProfile.h"
#include "text/Language.h"

#include <QList>
#include <QString>

struct ProgramTexts
{
    const char *program;     // the program file's name: "norvik"
    const char *displayName; // "Norvik"
    const char *iconName;    // resources under :/icons: <iconName>.png, <iconName>-64.png
    const char *helpEnglish; // help pages in the data directory
    const char *helpChinese;
    // Texts of the main window, in frameContext: the caption, the About command, the Exit
    // prompt and the message about a missing help page (%1 the page).
    const char *frameContext;
    const char *title;
    const char *aboutCommand;
    const char *exitPrompt;
    const char *helpMissing;
    // Texts of the About box, in aboutContext (%1 of the heading: the version).
    const char *aboutContext;
    const char *aboutCaption;
    const char *aboutHeading;
    const char *aboutDescription;
    const char *aboutCopyright;
    // Texts of the command line, in appContext: the one-line usage, an argument that is no
    // option (%1), a second file name (%1).
    const char *appContext;
    const char *usage;
    const char *notOption;
    const char *oneFile;
    norvik::BiText help; // --help
    // Further commands of the Program menu, after a separator.
    QList<int> programCommands;
    bool printing; // the File menu offers Print, Print Preview and Print Setup
};

const ProgramTexts &ProgramTextsFor(norvik::RadioModel model);
