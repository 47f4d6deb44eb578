// SPDX-License-Identifier: GPL-3.0-or-later
// The About box of a desktop program: its icon, name and version, what it is for and its
// copyright, in texts the program gives already translated.
#pragma once

#include <QDialog>

struct AboutTexts
{
    QString caption;     // "About Norvik"
    QString heading;     // "Norvik Version 0.1.0"
    QString description; // what the program is for
    QString copyright;
    QString iconPath; // a resource (":/icons/norvik.png")
};

class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    CAboutDlg(const AboutTexts &texts, QWidget *parent = nullptr);
};
