// SPDX-License-Identifier: GPL-3.0-or-later
// Comparing two memories of one radio model in the words the user knows: channel by channel in
// the grid's texts, option by option in the settings dialogs' captions. norvik-cli diff prints
// these lines, the desktop's Compare With... and the pre-write change view show them, and the
// check after a write uses them to name what the radio failed to store.
#pragma once

#include "radio/ModelProfile.h"
#include "text/Language.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace norvik {

// One difference: a channel cell, or a radio-wide option.
struct ImageDifference
{
    int channel = 0;     // 1-128; 0 for an option
    std::string caption; // the column header or the option's caption, in the language asked
    std::string before;  // the texts shown for the first and second image ("" empty cell)
    std::string after;
    bool operator==(const ImageDifference &) const = default;
};

// Every difference between a and b (both images of model), channels in order, then options.
std::vector<ImageDifference> CompareImages(RadioModel model, std::span<const std::uint8_t> a,
                                           std::span<const std::uint8_t> b, Lang lang);

// "channel 17: Rx Frequency 446.00625 -> 446.01250" or "option: Squelch Level 5 -> 3".
std::string DifferenceLine(const ImageDifference &difference, Lang lang);
// One line each, or the single line "no differences".
std::vector<std::string> DifferenceLines(RadioModel model, std::span<const std::uint8_t> a,
                                         std::span<const std::uint8_t> b, Lang lang);

// A run of bytes [first, first + length).
struct ByteRange
{
    std::size_t first = 0;
    std::size_t length = 0;
};

// The bytes a write sends to the radio: the blocks, then the closing command's bytes.
std::vector<ByteRange> WrittenRanges(const ModelProfile &profile);

// The outcome of reading the radio back after a write.
struct VerifyReport
{
    std::vector<std::size_t> addresses;       // every written byte the radio holds otherwise
    std::vector<ImageDifference> differences; // what those bytes change, in the grid's texts
    std::string text;                         // the message naming them; empty when none
    bool passed() const { return addresses.empty(); }
};

// Compares every byte the write of sent put on the line with what the radio gave back.
VerifyReport CompareWritten(const ModelProfile &profile, std::span<const std::uint8_t> sent,
                            std::span<const std::uint8_t> readBack, Lang lang);

// The channel (1-128) a byte belongs to (its record, name or scan bit), or 0 for other bytes.
int ChannelOfAddress(std::size_t address);

} // namespace norvik
