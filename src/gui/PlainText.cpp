// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlainText.h"

#include <QLabel>
#include <QTextDocument>

namespace norvik::gui {

void showLabelsAsPlainText(QWidget *root)
{
    if (!root)
        return;
    QList<QLabel *> labels = root->findChildren<QLabel *>();
    if (auto *label = qobject_cast<QLabel *>(root))
        labels.prepend(label);
    for (QLabel *label : std::as_const(labels)) {
        if (label->textFormat() == Qt::AutoText)
            label->setTextFormat(Qt::PlainText);
    }
}

QString plainToolTip(const QString &text)
{
    // A tool tip has no format of its own: a text that Qt would take for rich text goes as rich
    // text that says the text itself.
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(text.toHtmlEscaped());
}

} // namespace norvik::gui
