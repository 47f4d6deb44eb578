// SPDX-License-Identifier: GPL-3.0-or-later
// Every cell text of a channel grid, row by row, headers and channel numbers left out: what the
// widget tests compare after a change of the grid.
#pragma once

#include "grid/MSFlexGrid.h"

#include <QStringList>

namespace norvik::test {

inline QStringList GridTexts(const CMSFlexGrid *grid)
{
    QStringList texts;
    for (int row = 1; row < grid->Rows(); ++row)
        for (int col = 1; col < grid->Cols(); ++col)
            texts << grid->TextMatrix(row, col);
    return texts;
}

} // namespace norvik::test
