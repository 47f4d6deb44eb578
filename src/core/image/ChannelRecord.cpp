// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/ChannelRecord.h"

#include "image/ToneTable.h"

#include <algorithm>
#include <cstdio>

namespace norvik {

// Starts at the top byte p[3] and moves up two decimal places per byte: 25 06 60 44 gives 44,
// 4460, 446006, then 44600625. Absence is not tested here: four 0xFF bytes read as 166666665, so
// FrequencyPresent has to be asked first.
std::uint32_t DecodeFrequency(const std::uint8_t *p)
{
    std::uint32_t n = 0;
    for (int k = 3; k >= 0; --k)
        n = n * 100 + static_cast<std::uint32_t>(BcdByteValue(p[k]));
    return n;
}

std::uint8_t BcdPairByte(long n)
{
    // From 160 to 165, n / 10 is 16 and would overflow the high nibble, so the tens stay at 15 and
    // the low nibble takes the rest: 162 gives 0xFC, which reads back as 150 + 12.
    if (n >= 160 && n <= 165)
        return static_cast<std::uint8_t>(0xF0 | (n - 150));
    return static_cast<std::uint8_t>((n / 10) * 16 + n % 10);
}

namespace {

// The largest count four bytes can read as with a present top byte (0xFE, then 0xFF x 3).
constexpr std::uint32_t kLargestReadable = 164000000u + 165u * 10000u + 165u * 100u + 165u;

} // namespace

void EncodeFrequency(std::uint32_t tenHz, std::uint8_t *p)
{
    if (tenHz == 0) {
        p[0] = p[1] = p[2] = p[3] = 0xFF;
        return;
    }
    std::uint32_t n = tenHz;
    std::uint32_t divisor = 1000000;
    for (int k = 3; k >= 0; --k, divisor /= 100) {
        std::uint32_t pair = n / divisor;
        if (tenHz <= kLargestReadable) {
            // Counts above 8 digits only come from bytes with non-decimal nibbles; pick the
            // bytes that read back as the same count (the top byte never 0xFF) so that such
            // a frequency survives being shown and stored. Below 160 MHz x 10^6 this is
            // plain packed BCD.
            const std::uint32_t cap = k == 3 ? 164 : 165;
            pair = pair > cap ? cap : pair;
            p[k] = BcdPairByte(static_cast<long>(pair));
        } else {
            p[k] = BcdByte(static_cast<int>(pair));
        }
        // Subtracts the capped pair, so what the cap cut off moves to the next byte: 165000000
        // stores 164 as 0xFE and leaves 1000000, which the next byte takes as 100 (0xA0).
        n -= pair * divisor;
    }
}

// One frequency is enough, so a receive-only channel counts as in use. The caller must make sure
// that the record lies inside image.
bool ChannelInUse(std::span<const std::uint8_t> image, int channel)
{
    const std::uint8_t *r = image.data() + RecordAddress(channel);
    return FrequencyPresent(r + kOffRxFreq) || FrequencyPresent(r + kOffTxFreq);
}

char NameCodeChar(std::uint8_t code)
{
    if (code <= 9)
        return static_cast<char>('0' + code);
    if (code <= 35)
        return static_cast<char>('A' + code - 10);
    if (code == 36)
        return '-';
    if (code == 37)
        return ' ';
    return 0;
}

std::uint8_t NameCharCode(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<std::uint8_t>(c - '0');
    if (c >= 'A' && c <= 'Z')
        return static_cast<std::uint8_t>(c - 'A' + 10);
    if (c == '-')
        return 36;
    if (c == ' ')
        return 37;
    // Lower-case letters end up here too, so text has to be in capitals before it is stored.
    return 0xFF;
}

std::string DecodeName(std::span<const std::uint8_t> image, int channel)
{
    std::string name;
    const std::uint8_t *p = image.data() + NameAddress(channel);
    for (std::size_t k = 0; k < kNameSize; ++k) {
        const char c = NameCodeChar(p[k]);
        if (c == 0)
            break;
        name.push_back(c);
    }
    return name;
}

// Text past kNameSize is cut. A character outside the alphabet is stored as 0xFF, where DecodeName
// stops: "AB.C" is stored as 10, 11, 0xFF, 12 and reads back as "AB".
void EncodeName(std::string_view text, std::span<std::uint8_t> image, int channel)
{
    std::uint8_t *p = image.data() + NameAddress(channel);
    for (std::size_t k = 0; k < kNameSize; ++k)
        p[k] = k < text.size() ? NameCharCode(text[k]) : 0xFF;
}

// Channel 19 is bit 3 of bitmap byte 2. The record's own kFlagScan bit is not touched here, so a
// caller that changes one must also set the other to keep them equal.
void SetScanBit(std::span<std::uint8_t> image, int channel, bool on)
{
    std::uint8_t &b = image[kAddrScanBitmap + static_cast<std::size_t>(channel) / 8];
    SetBits(b, static_cast<std::uint8_t>(1u << (channel % 8)), on);
}

bool ScanBit(std::span<const std::uint8_t> image, int channel)
{
    return image[kAddrScanBitmap + static_cast<std::size_t>(channel) / 8] & (1u << (channel % 8));
}

namespace {

// Hex digits of the byte without leading zeros, then the nibble, read as a decimal prefix.
int BandLimitFrom(std::uint8_t leading, std::uint8_t lastDigit)
{
    char buf[8];
    // A nibble above 9 prints as a letter and ends the loop below: 0x40 with 0 gives 400, but 0x4A
    // with 5 gives "4A5" and so 4.
    std::snprintf(buf, sizeof buf, "%X%X", leading, lastDigit & 0x0F);
    int v = 0;
    for (const char *c = buf; *c >= '0' && *c <= '9'; ++c)
        v = v * 10 + (*c - '0');
    return v;
}

} // namespace

BandLimits DecodeBandLimits(const RadioImage &image)
{
    const std::uint8_t last = image[kAddrBandLimits + 2];
    return {BandLimitFrom(image[kAddrBandLimits], last >> 4),
            BandLimitFrom(image[kAddrBandLimits + 1], last & 0x0F)};
}

void EncodeBandLimits(BandLimits band, RadioImage &image)
{
    const auto low = static_cast<std::uint32_t>(band.low);
    const auto high = static_cast<std::uint32_t>(band.high);
    const std::uint32_t a = (low / 10) % 256;
    const std::uint32_t b = (high / 10) % 256;
    // Limits 136 and 174 are stored as 0x13, 0x17 and 0x64, the last byte holding the units of
    // both.
    image[kAddrBandLimits] = BcdByte(static_cast<int>(a));
    image[kAddrBandLimits + 1] = BcdByte(static_cast<int>(b));
    image[kAddrBandLimits + 2] = static_cast<std::uint8_t>((low % 10) * 16 + high % 10);
}

std::vector<int> ImplausibleChannels(std::span<const std::uint8_t> image)
{
    auto frequencyFits = [](const std::uint8_t *p) {
        if (!FrequencyPresent(p))
            return true;
        // The nibbles are checked before decoding because DecodeFrequency takes non-decimal ones
        // at their value: a top byte of 0x3A reads as 40 and would pass the range check.
        for (int i = 0; i < 4; ++i) {
            if ((p[i] >> 4) > 9 || (p[i] & 0x0F) > 9)
                return false;
        }
        const std::uint32_t tenHz = DecodeFrequency(p);
        return tenHz >= 6700000 && tenHz <= 52100000;
    };
    const std::vector<std::string> &tones = ToneTexts();
    auto toneFits = [&](const std::uint8_t *p) {
        const std::string text = ToneToText({p[0], p[1]}, true);
        return std::find(tones.begin(), tones.end(), text) != tones.end();
    };
    std::vector<int> channels;
    for (int c = 0; c < kChannelCount; ++c) {
        // The size test must come first, since ChannelInUse reads the record; a record that does
        // not fit whole in image is skipped.
        if (image.size() < RecordAddress(c + 1) || !ChannelInUse(image, c))
            continue;
        const std::uint8_t *r = image.data() + RecordAddress(c);
        if (!frequencyFits(r + kOffRxFreq) || !frequencyFits(r + kOffTxFreq) ||
            !toneFits(r + kOffRxTone) || !toneFits(r + kOffTxTone))
            channels.push_back(c);
    }
    return channels;
}

} // namespace norvik
