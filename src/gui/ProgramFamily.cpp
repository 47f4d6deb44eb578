// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramFamily.h"

#include "CommandIds.h"
#include "model/ModelTable.h"

namespace {

// Holds the wording and command ids in which the two desktop programs differ, one constant row per
// program, and picks the row for a radio model. A model leads to a program name through the model
// table, and that name is then matched against the first field of each row. The rows are filled by
// position, so both must keep the same field order, and a field added in the middle shifts all
// that follow. QT_TRANSLATE_NOOP only marks a text for extraction and leaves it in English, so the
// translation has to be looked up later under the same context, which is why the bare context name
// stands before each group of texts.
const ProgramTexts kNorvik{
    "norvik",
    "Norvik",
    "norvik",
    "TR4410_EN.html",
    "TR4410_CH.html",
    "CMainFrame",
    QT_TRANSLATE_NOOP("CMainFrame", "Norvik"),
    QT_TRANSLATE_NOOP("CMainFrame", "&About Norvik..."),
    QT_TRANSLATE_NOOP("CMainFrame", "Quit Norvik; asks whether to save changes"),
    QT_TRANSLATE_NOOP("CMainFrame",
                      "The help file %1 cannot be found. Reinstall Norvik to restore it."),
    "CAboutDlg",
    QT_TRANSLATE_NOOP("CAboutDlg", "About Norvik"),
    QT_TRANSLATE_NOOP("CAboutDlg", "Norvik Version %1"),
    QT_TRANSLATE_NOOP("CAboutDlg", "Programming software for hand-held FM radios."),
    QT_TRANSLATE_NOOP("CAboutDlg", "Copyright (C) the Norvik developers. Free software."),
    "CProgramApp",
    QT_TRANSLATE_NOOP("CProgramApp", "Usage: norvik [FILE] | norvik --print FILE | norvik "
                                     "--print-to-pdf OUT.pdf FILE"),
    QT_TRANSLATE_NOOP("CProgramApp", "\"%1\" is not an option of Norvik."),
    QT_TRANSLATE_NOOP("CProgramApp", "Norvik opens one file at a time; \"%1\" was not opened."),
    {"Usage: norvik [FILE]\n"
     "       norvik --print FILE\n"
     "       norvik --print-to-pdf OUT.pdf FILE\n"
     "Programming software for hand-held FM radios: reads a radio's channels and options over\n"
     "its programming cable, edits them and writes them back.\n"
     "\n"
     "  FILE                         open this channel file (.nvk)\n"
     "  --print FILE                 print FILE's channel report on the printer and quit\n"
     "  --print-to-pdf OUT.pdf FILE  write FILE's channel report to the PDF file OUT.pdf and "
     "quit\n"
     "  -h, --help                   show this help and quit\n"
     "  -v, --version                show the version and quit\n",
     "用法：norvik [文件]\n"
     "      norvik --print 文件\n"
     "      norvik --print-to-pdf 输出.pdf 文件\n"
     "手持调频对讲机写频软件：通过写频线读取对讲机的频道和功能设置，编辑后写回对讲机。\n"
     "\n"
     "  文件                          打开这个频道文件（.nvk）\n"
     "  --print 文件                  在打印机上打印该文件的频道报表，然后退出\n"
     "  --print-to-pdf 输出.pdf 文件  把该文件的频道报表写成 PDF 文件，然后退出\n"
     "  -h, --help                    显示本帮助后退出\n"
     "  -v, --version                 显示版本后退出\n"},
    {ID_OPTIONAL_FEATURES, ID_SIDE_KEY},
    true,
};

// Here the window texts and the About texts share the context CNavFrame, so it is given twice,
// where the row above has CMainFrame and CAboutDlg. A context name and the macros after it must
// change together, or the lookup misses the translation and shows the English text. The long usage
// text carries no macro: its English and Chinese versions stand side by side and have to be edited
// as a pair.
const ProgramTexts kNav{
    "norvik-nav",
    "Norvik-Nav",
    "norvik-nav",
    "NAV_EN.html",
    "NAV_CH.html",
    "CNavFrame",
    QT_TRANSLATE_NOOP("CNavFrame", "Norvik-Nav"),
    QT_TRANSLATE_NOOP("CNavFrame", "&About Norvik-Nav..."),
    QT_TRANSLATE_NOOP("CNavFrame", "Quit Norvik-Nav; asks whether to save changes"),
    QT_TRANSLATE_NOOP("CNavFrame",
                      "The help file %1 cannot be found. Reinstall Norvik-Nav to restore it."),
    "CNavFrame",
    QT_TRANSLATE_NOOP("CNavFrame", "About Norvik-Nav"),
    QT_TRANSLATE_NOOP("CNavFrame", "Norvik-Nav Version %1"),
    QT_TRANSLATE_NOOP("CNavFrame", "Programming software for the Norvik-Nav hand-held FM radio."),
    QT_TRANSLATE_NOOP("CNavFrame", "Copyright (C) the Norvik developers. Free software."),
    "CNavApp",
    QT_TRANSLATE_NOOP("CNavApp", "Usage: norvik-nav [FILE] | norvik-nav --print FILE | "
                                 "norvik-nav --print-to-pdf OUT.pdf FILE"),
    QT_TRANSLATE_NOOP("CNavApp", "\"%1\" is not an option of Norvik-Nav."),
    QT_TRANSLATE_NOOP("CNavApp", "Norvik-Nav opens one file at a time; \"%1\" was not opened."),
    {"Usage: norvik-nav [FILE]\n"
     "       norvik-nav --print FILE\n"
     "       norvik-nav --print-to-pdf OUT.pdf FILE\n"
     "Programming software for the Norvik-Nav hand-held FM radio: reads the radio's channels\n"
     "over its programming cable, edits them and writes them back.\n"
     "\n"
     "  FILE                         open this channel file (.nvn)\n"
     "  --print FILE                 print FILE's five-page report on the printer and quit\n"
     "  --print-to-pdf OUT.pdf FILE  write FILE's report to the PDF file OUT.pdf and quit\n"
     "  -h, --help                   show this help and quit\n"
     "  -v, --version                show the version and quit\n",
     "用法：norvik-nav [文件]\n"
     "      norvik-nav --print 文件\n"
     "      norvik-nav --print-to-pdf 输出.pdf 文件\n"
     "Norvik-Nav 手持调频对讲机写频软件：通过写频线读取对讲机的频道，编辑后写回对讲机。\n"
     "\n"
     "  文件                          打开这个频道文件（.nvn）\n"
     "  --print 文件                  在打印机上打印该文件的五页报表，然后退出\n"
     "  --print-to-pdf 输出.pdf 文件  把该文件的报表写成 PDF 文件，然后退出\n"
     "  -h, --help                    显示本帮助后退出\n"
     "  -v, --version                 显示版本后退出\n"},
    {ID_NAV_SETTINGS},
    true,
};

} // namespace

// The result refers to one of the constants above, so it stays valid while the program runs and
// nothing is copied. Models that name the same program get the same object.
const ProgramTexts &ProgramTextsFor(norvik::RadioModel model)
{
    // The row of the program the model table names for the model.
    const std::string &program = norvik::ModelInfoFor(model).program;
    // The list holds pointers, so the rows are not copied. A further row is found only once it is
    // added here.
    for (const ProgramTexts *texts : {&kNorvik, &kNav}) {
        // The whole name must match, letter case included: "norvik-nav" fails against "norvik" in
        // the first round and matches kNav in the second.
        if (program == texts->program)
            return *texts;
    }
    // A name that matches no row, an empty one for example, gets the Norvik texts, so callers have
    // no failure to handle.
    return kNorvik;
}
