// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/ToneTable.h"

#include "image/ChannelRecord.h"
#include "text/Numbers.h"

#include <algorithm>
#include <cstdio>

namespace norvik {

namespace {

constexpr const char *kCtcss[50] = {
    "67.0",  "69.3",  "71.9",  "74.4",  "77.0",  "79.7",  "82.5",  "85.4",  "88.5",  "91.5",
    "94.8",  "97.4",  "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3",
    "131.8", "136.5", "141.3", "146.2", "151.4", "156.7", "159.8", "162.2", "165.5", "167.9",
    "171.3", "173.8", "177.3", "179.9", "183.5", "186.2", "189.9", "192.8", "196.6", "199.5",
    "203.5", "206.5", "210.7", "218.1", "225.7", "229.1", "233.6", "241.8", "250.3", "254.1",
};

constexpr const char *kDcs[105] = {
    "023", "025", "026", "031", "032", "036", "043", "047", "051", "053", "054", "065", "071",
    "072", "073", "074", "114", "115", "116", "122", "125", "131", "132", "134", "143", "145",
    "152", "155", "156", "162", "165", "172", "174", "205", "212", "223", "225", "226", "243",
    "244", "245", "246", "251", "252", "255", "261", "263", "265", "266", "271", "274", "306",
    "311", "315", "325", "331", "332", "343", "346", "351", "356", "364", "365", "371", "411",
    "412", "413", "423", "431", "432", "445", "446", "452", "454", "455", "462", "464", "465",
    "466", "503", "506", "516", "523", "526", "532", "546", "565", "606", "612", "624", "627",
    "631", "632", "645", "654", "662", "664", "703", "712", "723", "731", "732", "734", "743",
    "754",
};

// Leading decimal digits of text as a number (0 when there are none, no blanks or sign);
// capped so that absurdly long digit runs cannot overflow the arithmetic below.
long LeadingNumber(std::string_view text)
{
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return 0;
    return static_cast<long>(std::min(ParseLeadingInt(text), 999999999LL));
}

} // namespace

std::vector<std::string> BuildToneTable()
{
    std::vector<std::string> table;
    table.reserve(kToneCount);
    table.emplace_back("OFF");
    for (const char *t : kCtcss)
        table.emplace_back(t);
    for (const char *d : kDcs)
        table.push_back(std::string("D") + d + "N");
    for (const char *d : kDcs)
        table.push_back(std::string("D") + d + "I");
    return table;
}

const std::vector<std::string> &ToneTexts()
{
    static const std::vector<std::string> kTexts = BuildToneTable();
    return kTexts;
}

std::string ToneToText(ToneBytes tone, bool channelInUse)
{
    const std::uint8_t h = tone.high;
    const int l = BcdByteValue(tone.low);
    char buf[32];
    if (h == 0xFF || h == 0x00)
        return channelInUse ? "OFF" : "";
    if (h >= 0x80) {
        const int d = h >= 0xC0 ? h - 0xC0 : h - 0x80;
        std::snprintf(buf, sizeof buf, "%s%d%s", d == 0 ? "D0" : "D", d * 100 + l,
                      h >= 0xC0 ? "I" : "N");
        return buf;
    }
    const int v = BcdByteValue(h) * 100 + l;
    return FormatFixed(v / 10.0, 1);
}

ToneBytes TextToTone(std::string_view text)
{
    if (text.find('D') != std::string_view::npos) {
        const std::string_view rest = text.substr(1);
        const bool normal = rest.find('N') != std::string_view::npos;
        long v = LeadingNumber(rest);
        long d = v / 100;
        long l = v % 100;
        // "D0" + a number of three digits is what a first digit 0 with a non-decimal low byte
        // shows; read it back into the same bytes rather than carrying into the first digit.
        if (!rest.empty() && rest[0] == '0' && v >= 100 && v <= 165) {
            d = 0;
            l = v;
        }
        // Keep a carried first digit inside its own range so a code never turns into
        // "no tone" or into the other polarity.
        const long maxD = normal ? 0x3F : 0x3E;
        if (d > maxD && l + (d - maxD) * 100 <= 165) {
            l += (d - maxD) * 100;
            d = maxD;
        }
        const int base = normal ? 0x80 : 0xC0;
        return {BcdPairByte(l), static_cast<std::uint8_t>(base + d)};
    }
    const double f = ParseLeadingDouble(text);
    const double scaled = f * 10.0;
    // Out-of-range values have no meaningful tone; they store as no tone instead of overflowing.
    if (!(scaled > -2147483648.0 && scaled < 2147483648.0))
        return {0xFF, 0xFF};
    long v = static_cast<long>(scaled);
    if (v == 0)
        return {0xFF, 0xFF};
    long h = v / 100;
    long l = v % 100;
    if (v > 0 && h >= 80 && h <= 86) {
        // Tones of 800 Hz and more only come from non-decimal bytes; keep them below 0x80 so
        // they stay tones instead of turning into DCS codes.
        if (h == 86) {
            h = 85;
            l += 100;
        }
        return {BcdPairByte(l), static_cast<std::uint8_t>(0x70 | (h - 70))};
    }
    // Negative and huge texts are stored as computed, byte by byte (v is inside int's range).
    return {BcdByte(static_cast<int>(l)), BcdByte(static_cast<int>(h))};
}

} // namespace norvik
