// SPDX-License-Identifier: GPL-3.0-or-later
#include "safety/CompareDlg.h"

#include "frame/AppGlobals.h"
#include "safety/SafetyTexts.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

// Builds the whole window in its constructor: the heading, a line with the number of differences,
// and a table with one row for each entry. The entries are turned into text here and not kept, so
// the window shows what the caller passed in and does not follow later changes. An empty list is
// valid input: the summary then says so, the table stays hidden and the window opens lower.
CCompareDlg::CCompareDlg(const QString &heading, const QString &first, const QString &second,
                         const std::vector<norvik::ImageDifference> &differences, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("compareDialog"));
    setWindowTitle(tr("Differences"));
    auto *label = new QLabel(heading, this);
    label->setObjectName(QStringLiteral("compareHeading"));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);

    m_pSummary = new QLabel(this);
    m_pSummary->setTextFormat(Qt::PlainText);
    m_pSummary->setObjectName(QStringLiteral("compareSummary"));
    m_pSummary->setText(differences.empty() ? tr("No differences.")
                                            : tr("Differences: %1").arg(differences.size()));

    m_pList = new QTreeWidget(this);
    m_pList->setObjectName(QStringLiteral("differenceList"));
    m_pList->setAccessibleName(tr("Differences"));
    m_pList->setRootIsDecorated(false);
    m_pList->setUniformRowHeights(true);
    m_pList->setAlternatingRowColors(true);
    m_pList->setHeaderLabels({tr("Channel"), tr("Item"), first, second});
    // Taken once for all rows; it replaces a before or after text that is empty.
    const QString empty = pick(norvik::safety_text::kEmptyValue);
    const QString option = tr("Option");
    QList<QTreeWidgetItem *> items;
    for (const norvik::ImageDifference &d : differences) {
        // A channel above 0 shows its number; otherwise the entry is a radio option and shows that
        // word.
        auto *item = new QTreeWidgetItem(
            {d.channel > 0 ? QString::number(d.channel) : option, QString::fromStdString(d.caption),
             d.before.empty() ? empty : QString::fromStdString(d.before),
             d.after.empty() ? empty : QString::fromStdString(d.after)});
        // The bare number stays with the row, since the first column may hold a word instead.
        item->setData(0, Qt::UserRole, d.channel);
        items << item;
    }
    m_pList->addTopLevelItems(items);
    // Room beside the widest text, so that neighbouring columns do not run together.
    for (int col = 0; col < m_pList->columnCount(); ++col) {
        m_pList->resizeColumnToContents(col);
        m_pList->setColumnWidth(col, m_pList->columnWidth(col) + 16);
    }
    if (!items.isEmpty())
        m_pList->setCurrentItem(items.first());
    m_pList->setVisible(!items.isEmpty());

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Replaces the button's standard text, so that it comes from this dialog's own translations.
    buttons->button(QDialogButtonBox::Close)->setText(tr("Close"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_pSummary);
    layout->addWidget(m_pList, 1);
    layout->addWidget(buttons);
    resize(720, items.isEmpty() ? 160 : 420);
    m_pList->setFocus(Qt::OtherFocusReason);
}
