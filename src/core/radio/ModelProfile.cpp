// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/ModelProfile.h"

#include <algorithm>

#include "image/RadioImage.h"

namespace norvik {

namespace {

// Builds the two built-in profiles and copies between images the bytes a profile says a read
// moves. Each maker overrides the header's defaults, so a field not set here keeps its default.
// The accessors share one constant profile each, while CopyReadAddresses works from whichever
// profile it is given.
ProgramModeRequest Request(const char (&text)[7])
{
    ProgramModeRequest request{};
    request[0] = kRequestStart;
    // The bound of 7 admits a six-letter literal with its terminating NUL, which is not copied.
    for (std::size_t i = 0; i < 6; ++i)
        request[i + 1] = static_cast<std::uint8_t>(text[i]);
    return request;
}

ModelProfile MakeNorvik()
{
    ModelProfile p;
    p.model = RadioModel::Norvik;
    p.name = "norvik";
    p.imageSize = kImageSize;
    p.blockCount = 397;
    p.requests = {Request("NORVIK"), Request("NORVIJ")};
    p.attemptsPerPass = 4;
    p.answerReads = 1;
    p.pumpEachAttempt = false;
    p.pauseAfterFailedAttemptMs = 0;
    p.allAttemptsFailed = AllAttemptsFailed::SynchronizationError;
    p.identity = IdentityRule::ModelAndVersion;
    p.modelId = "NV44";
    p.closing = ClosingCommand{};
    p.progressMaximum = 397;
    p.stepWhileBelow = 397;
    return p;
}

ModelProfile MakeNav()
{
    ModelProfile p;
    p.model = RadioModel::Nav;
    p.name = "nav";
    p.imageSize = kNavImageSize;
    p.blockCount = 396;
    p.requests = {Request("NAVPGM")};
    p.attemptsPerPass = 15;
    p.answerReads = 2;
    p.pumpEachAttempt = true;
    p.pauseAfterFailedAttemptMs = 2;
    p.allAttemptsFailed = AllAttemptsFailed::CommunicationError;
    p.identity = IdentityRule::VersionOnWrite;
    p.closing = std::nullopt;
    p.progressMaximum = 394;
    p.stepWhileBelow = 396;
    p.requestAnswerDelayMs = 20;
    return p;
}

} // namespace

const ModelProfile &NorvikProfile()
{
    // Built once, on the first call, even when several threads race to it.
    static const ModelProfile profile = MakeNorvik();
    return profile;
}

const ModelProfile &NavProfile()
{
    static const ModelProfile profile = MakeNav();
    return profile;
}

void CopyReadAddresses(const ModelProfile &profile, std::span<const std::uint8_t> from,
                       std::span<std::uint8_t> to)
{
    auto copy = [&](std::size_t address, std::size_t count) {
        // Clamped to the shorter span: with 3176-byte images, a closing address of 0x0FF0 (4080)
        // gives end 3176 and copies nothing.
        const std::size_t end = std::min({address + count, from.size(), to.size()});
        for (std::size_t a = address; a < end; ++a)
            to[a] = from[a];
    };
    // A negative count becomes 0 before the cast would turn it huge; 397 blocks cover addresses 0
    // to 3175.
    copy(0, kBlockSize * static_cast<std::size_t>(std::max(profile.blockCount, 0)));
    if (profile.closing)
        copy(profile.closing->address, profile.closing->copyLength);
}

} // namespace norvik
