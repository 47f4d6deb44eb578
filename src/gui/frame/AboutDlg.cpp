// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/AboutDlg.h"

#include "frame/AppGlobals.h"
#include "text/ProgramVersion.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(const AboutTexts &texts, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(texts.caption);
    auto *iconLabel = new QLabel(this);
    iconLabel->setPixmap(QPixmap(texts.iconPath, "PNG")
                             .scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    iconLabel->setAlignment(Qt::AlignTop);
    auto *text = new QLabel(this);
    text->setObjectName(QStringLiteral("aboutText"));
    // The licence, in the language of the window, under the program's own texts. The layout is
    // rich text; the texts of the language file in it are text, never markup of their own.
    text->setTextFormat(Qt::RichText);
    text->setText(QStringLiteral("<b>%1</b><p>%2</p><p>%3</p><p>%4</p>")
                      .arg(texts.heading.toHtmlEscaped(), texts.description.toHtmlEscaped(),
                           texts.copyright.toHtmlEscaped(),
                           pick(norvik::kLicenceNotice).toHtmlEscaped()));
    text->setWordWrap(true);
    text->setMinimumWidth(360);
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
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
