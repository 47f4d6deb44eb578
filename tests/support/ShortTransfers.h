// SPDX-License-Identifier: GPL-3.0-or-later
// The short protocol for tests of what a command does around a transfer, not of the transfer
// itself: norvik-cli built with the tests moves only the first blocks (channels 1-3) when its
// environment says so (NORVIK_TEST_BLOCKS), as the widget tests give their windows a short profile.
#pragma once

#include "radio/ModelProfile.h"

#include <string>

namespace norvik::test {

inline constexpr int kShortTransferBlocks = 6;
// The environment entry that gives norvik-cli the short protocol.
inline const std::string kShortTransfers =
    "NORVIK_TEST_BLOCKS=" + std::to_string(kShortTransferBlocks);

// The profile of model as the short protocol has it.
inline ModelProfile ShortTransferProfile(RadioModel model)
{
    ModelProfile p = ProfileFor(model);
    p.blockCount = kShortTransferBlocks;
    return p;
}

} // namespace norvik::test
