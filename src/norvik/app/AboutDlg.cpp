/*
 * Builds a small modal-style box of an icon beside selectable rich text, with an OK button below
 * that accepts the dialog.
 */
#include "AboutDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

#ifndef NORVIK_VERSION
// Used only when the build has not defined NORVIK_VERSION itself.
#define NORVIK_VERSION "0.1.0"
#endif

CAboutDlg::CAboutDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(tr("About Norvik"));
    auto *iconLabel = new QLabel(this);
    iconLabel->setPixmap(QPixmap(QStringLiteral(":/icons/norvik.png"), "PNG")
                             .scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    iconLabel->setAlignment(Qt::AlignTop);
    auto *text = new QLabel(this);
    text->setObjectName(QStringLiteral("aboutText"));
    // All three texts go into one arg() call, which substitutes in a single pass, so a percent
    // sign inside one of them is not taken for a placeholder.
    text->setText(QStringLiteral("<b>%1</b><p>%2</p><p>%3</p>")
                      .arg(tr("Norvik Version %1").arg(QStringLiteral(NORVIK_VERSION)),
                           tr("Programming software for hand-held FM radios."),
                           tr("Copyright (C) the Norvik developers. Free software.")));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *row = new QHBoxLayout;
    row->addWidget(iconLabel);
    row->addSpacing(12);
    row->addWidget(text, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // Ties the window to the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
