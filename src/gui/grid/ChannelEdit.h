// SPDX-License-Identifier: GPL-3.0-or-later
// The Edit menu's commands on the channel grid, owned by the frame: the clipboard, the row
// operations, sorting and Fill Down. They act on the document and on the selection of the
// view's grid: every change is made to the image by the core (edit/ChannelRows.h) as one step
// of the document's history, and the grid shows the result through the document's signals.
#pragma once

#include "text/Language.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CChannelView;
class CImageDoc;

namespace norvik {
struct CellRefusal;
}

class CChannelEditCommands : public QObject
{
    Q_OBJECT
public:
    CChannelEditCommands(CImageDoc *document, CChannelView *view, QObject *parent = nullptr);

public slots:
    // They act on the selected cells, or on the channels (rows) the selection touches. Copy
    // writes the selected cells as tab-separated text (whole channels as lines of the dump
    // format: the channel number, then every column); Paste checks every cell as typing would
    // and lists the cells it refused.
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnEditInsertChannel();
    void OnEditDeleteChannels();
    void OnEditMoveUp();
    void OnEditMoveDown();
    void OnEditClear();
    void OnEditSortByFrequency();
    void OnEditSortByName();
    void OnEditFillDown();

private:
    // The channels (from 0) the selection touches, and its columns; whole rows give every
    // column.
    std::vector<int> selectedChannels() const;
    std::vector<int> selectedColumns() const;
    // Runs a row operation on the image as one step; a refusal is shown and changes nothing.
    bool changeChannels(
        const norvik::BiText &step,
        const std::function<std::optional<std::string>(std::span<std::uint8_t>)> &operation);
    // Selects the channels (whole rows, or the columns given), the first made current.
    void selectChannels(const std::vector<int> &channels, const std::vector<int> &cols,
                        bool wholeRows);
    void moveChannels(int direction);
    // The cells a paste or fill refused, after the channels it left out whole (grid rows).
    void showRefusedCells(const std::vector<norvik::CellRefusal> &refused, int stored,
                          const std::vector<int> &droppedRows = {});
    void showMessage(const QString &text);

    CImageDoc *m_pImageDoc;
    CChannelView *m_pView;
};
