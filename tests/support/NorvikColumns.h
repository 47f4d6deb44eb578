// SPDX-License-Identifier: GPL-3.0-or-later
// The columns of norvik's grid as NorvikGrid() lays them out (ImageToGridTest checks that they
// are), for the tests of norvik's table: a test that means a field of any model takes the field
// (Field::RxFrequency) and finds its column through the model's grid.
#pragma once

namespace norvik {

inline constexpr int kGridCols = 14; // norvik: the channel number and 13 fields

inline constexpr int kColChannel = 0;
inline constexpr int kColRxFreq = 1;
inline constexpr int kColTxFreq = 2;
inline constexpr int kColRxTone = 3;
inline constexpr int kColTxTone = 4;
inline constexpr int kColWidth = 5;
inline constexpr int kColScan = 6;
inline constexpr int kColPower = 7;
inline constexpr int kColOptSignal = 8;
inline constexpr int kColPttId = 9;
inline constexpr int kColBusyLock = 10;
inline constexpr int kColRepeatInvert = 11;
inline constexpr int kColScram = 12;
inline constexpr int kColName = 13;

} // namespace norvik
