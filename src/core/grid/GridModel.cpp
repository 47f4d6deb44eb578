// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/GridModel.h"

namespace norvik {

// Describes the two channel grids as data and finds the column that shows a field by a linear
// search through that description. Each model is built on the first call and lives until the
// program ends, so references to it may be kept.
int GridModel::columnOf(Field f) const
{
    for (int col = 0; col < cols(); ++col) {
        if (fields[static_cast<std::size_t>(col)] == f)
            return col;
    }
    return -1;
}

const GridModel &NorvikGrid()
{
    using enum Field;
    static const GridModel model{{Channel, RxFrequency, TxFrequency, RxTone, TxTone, Width, Scan,
                                  Power, OptSignal, PttId, BusyLock, RepeatInvert, Scram, Name},
                                 StandardRecord(),
                                 true,
                                 true};
    return model;
}

const GridModel &NavGrid()
{
    using enum Field;
    // A field's place in this list is its column number. Without Scram, Name sits in column 12
    // here and in 13 in NorvikGrid, so columns should be found through columnOf.
    static const GridModel model{{Channel, RxFrequency, TxFrequency, RxTone, TxTone, Width, Scan,
                                  Power, OptSignal, PttId, BusyLock, RepeatInvert, Name},
                                 StandardRecord().with(OptSignal, {12, 0xFF}),
                                 false,
                                 false};
    return model;
}

} // namespace norvik
