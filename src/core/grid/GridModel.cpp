// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/GridModel.h"

namespace norvik {

int GridModel::columnOf(GridColumn f) const
{
    for (int col = 0; col < cols(); ++col) {
        if (fields[static_cast<std::size_t>(col)] == f)
            return col;
    }
    return -1;
}

const GridModel &NorvikGrid()
{
    static const GridModel model{{kColChannel, kColRxFreq, kColTxFreq, kColRxTone, kColTxTone,
                                  kColWidth, kColScan, kColPower, kColOptSignal, kColPttId,
                                  kColBusyLock, kColRepeatInvert, kColScram, kColName},
                                 0x0F,
                                 true,
                                 true};
    return model;
}

const GridModel &NavGrid()
{
    static const GridModel model{{kColChannel, kColRxFreq, kColTxFreq, kColRxTone, kColTxTone,
                                  kColWidth, kColScan, kColPower, kColOptSignal, kColPttId,
                                  kColBusyLock, kColRepeatInvert, kColName},
                                 0xFF,
                                 false};
    return model;
}

} // namespace norvik
