// SPDX-License-Identifier: GPL-3.0-or-later
// The short protocol for tests of what a command does around a transfer, not of the transfer
// itself: norvik-cli built with the tests moves only the first blocks (channels 1-3) when its
// environment says so (NORVIK_TEST_BLOCKS), as the widget tests give their windows a short profile.
// A build without that switch (NORVIK_TEST_HOOKS=OFF) moves the whole memory, and the tests
// expect that.
#pragma once

#include "model/ModelTable.h"
#include "radio/ModelProfile.h"

#include <string>

namespace norvik::test {

inline constexpr int kShortTransferBlocks = 6;
// The environment entry that gives norvik-cli the short protocol.
inline const std::string kShortTransfers =
    "NORVIK_TEST_BLOCKS=" + std::to_string(kShortTransferBlocks);

#ifdef NORVIK_TEST_HOOKS
inline constexpr bool kShortTransfersBuilt = true;
#else
inline constexpr bool kShortTransfersBuilt = false;
#endif

// The profile of model as norvik-cli's transfers under kShortTransfers have it.
inline ModelProfile ShortTransferProfile(RadioModel model)
{
    ModelProfile p = ProfileFor(model);
    if (kShortTransfersBuilt)
        p.blockCount = kShortTransferBlocks;
    return p;
}

} // namespace norvik::test
