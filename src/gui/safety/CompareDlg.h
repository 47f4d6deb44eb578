// SPDX-License-Identifier: GPL-3.0-or-later
// The window of File > Compare With... and Program > Changes Since Last Read...: what differs
// between two memories of one radio model, channel by channel in the grid's texts and option by
// option in the settings dialogs' captions, as the core's comparison gives it (the lines of
// norvik-cli diff, in the current language).
#pragma once

#include "safety/ImageCompare.h"

#include <QDialog>

#include <vector>

class QLabel;
class QTreeWidget;

class CCompareDlg : public QDialog
{
    Q_OBJECT
public:
    // heading: what is compared with what; first and second: the headers of the two value
    // columns.
    CCompareDlg(const QString &heading, const QString &first, const QString &second,
                const std::vector<norvik::ImageDifference> &differences, QWidget *parent);

    QTreeWidget *list() const { return m_pList; }
    QLabel *summary() const { return m_pSummary; }

private:
    QTreeWidget *m_pList;
    QLabel *m_pSummary;
};
