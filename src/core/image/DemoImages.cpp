// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/DemoImages.h"

#include "image/ChannelRecord.h"
#include "image/NavImage.h"
#include "image/RadioImage.h"

#include <span>
#include <string_view>

namespace norvik {

namespace {

enum class ToneKind { Off, Ctcss, DcsNormal, DcsInverted };

struct Tone
{
    ToneKind kind = ToneKind::Off;
    int value = 0; // CTCSS in tenths of a hertz; DCS as its three octal digits read as decimal
};

constexpr Tone Off()
{
    return {};
}
constexpr Tone Ctcss(int tenths)
{
    return {ToneKind::Ctcss, tenths};
}
constexpr Tone DcsN(int code)
{
    return {ToneKind::DcsNormal, code};
}
constexpr Tone DcsI(int code)
{
    return {ToneKind::DcsInverted, code};
}

struct DemoChannel
{
    int index;            // 0-based
    std::uint32_t rx, tx; // 10 Hz units; 0 = absent
    Tone rxTone, txTone;
    bool wide, high, scan;
    int busyLock;  // 0 off, 1 carrier, 2 tone
    int optSignal; // 0 MSK, 1 none, 2 DTMF, 4 CCIR
    int scrambler; // 0 off, 1-8
    bool pttId;
    std::string_view name;
};

// A UHF plan inside the 400-480 MHz band of the fresh image.
constexpr DemoChannel kPlan[] = {
    {0, 44600625, 44600625, Ctcss(670), Ctcss(670), false, false, true, 0, 1, 0, false, "PMR-1"},
    {1, 44601875, 44601875, Ctcss(885), Ctcss(885), false, false, true, 0, 1, 0, false, "PMR-2"},
    {2, 44603125, 44603125, DcsN(23), DcsN(23), false, false, true, 2, 1, 0, false, "PMR-3"},
    {3, 44604375, 44604375, Off(), Off(), false, false, false, 0, 1, 0, false, "PMR-4"},
    {4, 43912500, 43152500, Off(), Ctcss(1230), true, true, true, 1, 1, 0, true, "RPT-A"},
    {5, 43880000, 43120000, Ctcss(1318), Ctcss(1318), true, true, true, 2, 2, 0, true, "RPT-B"},
    {6, 45120000, 45120000, DcsI(754), DcsI(754), true, true, false, 2, 1, 0, false, "SITE1"},
    {7, 45125000, 45125000, DcsN(131), DcsN(131), true, true, true, 2, 1, 0, false, "SITE2"},
    {8, 46256250, 46256250, Ctcss(1000), Ctcss(1000), true, false, true, 1, 4, 3, true, "SEC"},
    {9, 46771250, 46771250, DcsN(445), DcsN(445), false, true, true, 2, 1, 0, false, "WARE"},
    {10, 45500000, 45500000, Ctcss(1514), Ctcss(1514), true, true, false, 0, 2, 0, true, "EVENT"},
    {11, 46010000, 46510000, Ctcss(2035), Ctcss(2035), true, true, true, 2, 1, 0, false, "MAINT"},
    {12, 43350000, 43350000, Off(), Off(), true, true, true, 0, 1, 0, false, "SIMPLX"},
    {13, 44000000, 44000000, Ctcss(2541), Ctcss(2541), false, false, false, 0, 0, 0, false,
     "ALPHA"},
    {14, 44100000, 44100000, DcsI(23), DcsI(23), false, true, true, 1, 1, 8, false, "BRAVO"},
    {15, 47000000, 0, Ctcss(670), Off(), true, false, true, 0, 1, 0, false, "RXONLY"},
    {19, 42512500, 42512500, DcsN(606), DcsN(606), false, false, false, 2, 1, 0, false, "YARD-2"},
    {31, 47987500, 47987500, Ctcss(2503), Ctcss(2503), true, true, false, 0, 1, 0, false, "EDGE"},
};

void PutTone(std::uint8_t *at, Tone tone)
{
    std::uint8_t low = 0xFF;
    std::uint8_t high = 0xFF;
    switch (tone.kind) {
    case ToneKind::Off:
        break;
    case ToneKind::Ctcss:
        high = BcdByte(tone.value / 100);
        low = BcdByte(tone.value % 100);
        break;
    case ToneKind::DcsNormal:
    case ToneKind::DcsInverted:
        high = static_cast<std::uint8_t>((tone.kind == ToneKind::DcsNormal ? 0x80 : 0xC0) +
                                         tone.value / 100);
        low = BcdByte(tone.value % 100);
        break;
    }
    at[0] = low;
    at[1] = high;
}

// The plan's channels into an image with records and names where norvik keeps them; byte 12 is
// the whole Opt Signal code where the grid has no scrambler.
void PutChannels(std::span<std::uint8_t> image, bool scrambler)
{
    for (const DemoChannel &c : kPlan) {
        std::uint8_t *r = image.data() + RecordAddress(c.index);
        EncodeFrequency(c.rx, r + kOffRxFreq);
        EncodeFrequency(c.tx, r + kOffTxFreq);
        PutTone(r + kOffRxTone, c.rxTone);
        PutTone(r + kOffTxTone, c.txTone);
        const int scram = scrambler ? c.scrambler : 0;
        r[kOffOptSignalScram] = static_cast<std::uint8_t>((scram << 4) | c.optSignal);
        // Bits 6 and 7 are not ours and keep the fresh image's ones; repeat invert "Forward".
        r[kOffFlags] = static_cast<std::uint8_t>(
            0xC0 | (c.high ? kFlagHighPower : 0) | (c.wide ? kFlagWide : 0) |
            (c.scan ? kFlagScan : 0) | (c.busyLock << 1) | kFlagForward);
        r[kOffPttId] = static_cast<std::uint8_t>(0xFE | (c.pttId ? 1 : 0));
        EncodeName(c.name, image, c.index);
    }
}

} // namespace

std::vector<std::uint8_t> NorvikDemoImage()
{
    RadioImage image = FreshImage();
    PutChannels(image, true);
    // The scan bitmap mirrors the scan flag of every record, as storing the grid leaves it.
    for (int i = 0; i < kChannelCount; ++i)
        SetScanBit(image, i, (image[RecordAddress(i) + kOffFlags] & kFlagScan) != 0);
    return {image.begin(), image.end()};
}

std::vector<std::uint8_t> NavDemoImage()
{
    NavImage image = FreshNavImage();
    PutChannels(image, false);
    // Two direct entries set: a PMR channel and a repeater pair.
    EncodeDirectEntry({44600625, 44600625, 670, 670, 3}, image, 2);
    EncodeDirectEntry({43912500, 43152500, 0, 1230, 5}, image, 3);
    image[kAddrNavVersion] = kNavSimVersion;
    return {image.begin(), image.end()};
}

} // namespace norvik
