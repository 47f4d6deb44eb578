// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportWindow.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace norvik::gui {

void showReport(QWidget *parent, const QString &title, const QStringList &lines)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("csvReportDialog"));
    dialog.setWindowTitle(title);
    auto *text = new QPlainTextEdit(&dialog);
    text->setObjectName(QStringLiteral("csvReportText"));
    text->setReadOnly(true);
    // A screen reader names the text by the window it fills.
    text->setAccessibleName(title);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Whole lines on screen; a copy still gives one line per note.
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setPlainText(lines.join(QLatin1Char('\n')));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(buttons);
    dialog.resize(560, 320);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Ok)->setFocus();
    dialog.exec();
}

} // namespace norvik::gui
