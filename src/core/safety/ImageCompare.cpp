// SPDX-License-Identifier: GPL-3.0-or-later
#include "safety/ImageCompare.h"

#include "grid/ChannelTable.h"
#include "image/NavImage.h"
#include "image/RadioImage.h"
#include "image/SettingsBlock.h"
#include "model/ModelTable.h"
#include "safety/SafetyTexts.h"

#include <algorithm>
#include <cstdio>

namespace norvik {

namespace {

ChannelTable TableOf(RadioModel model, std::span<const std::uint8_t> image, Lang lang)
{
    // A shorter image is read as if its missing bytes were 0.
    std::vector<std::uint8_t> whole(image.begin(), image.end());
    // Taking the larger size means the copy is only ever padded, never cut.
    whole.resize(std::max(whole.size(), ProfileFor(model).imageSize), 0);
    return ImageTable(GridFor(model), whole, lang);
}

// Some headers are padded with blanks to widen their column.
std::string Trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(' ');
    // An all-blank text needs its own exit, because substr with npos as its start would throw.
    if (first == std::string::npos)
        return {};
    // For "  Name " the first letter is at 2 and the last at 5, so 5 - 2 + 1 = 4 characters are
    // kept.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Hex(std::size_t address)
{
    // Addresses get at least four digits: 18 becomes "0x0012". The buffer has room for five digits
    // and the closing null.
    char text[8];
    std::snprintf(text, sizeof text, "0x%04zX", address);
    return text;
}

} // namespace

// Compares the texts shown, not the bytes, so bytes that differ without changing a text give no
// entry. Both sides are built for the same model and language; otherwise their texts would differ
// by wording alone.
std::vector<ImageDifference> CompareImages(RadioModel model, std::span<const std::uint8_t> a,
                                           std::span<const std::uint8_t> b, Lang lang)
{
    std::vector<ImageDifference> differences;
    const ChannelTable first = TableOf(model, a, lang);
    const ChannelTable second = TableOf(model, b, lang);
    // Row 0 is the header row and supplies the captions, so it is not compared, and column 0 is
    // left out as well.
    for (int row = 1; row < kGridRows; ++row) {
        for (int col = 1; col < first.cols(); ++col) {
            if (first.text(row, col) != second.text(row, col))
                differences.push_back({row, Trimmed(first.text(0, col)), first.text(row, col),
                                       second.text(row, col)});
        }
    }
    const auto before = DescribeOptions(model, a, lang);
    const auto after = DescribeOptions(model, b, lang);
    // Options are paired by position, which works because both lists describe the same model in
    // the same language. The double bound keeps the index valid should one list be shorter.
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
        if (before[i].second != after[i].second)
            differences.push_back({0, before[i].first, before[i].second, after[i].second});
    }
    return differences;
}

std::string DifferenceLine(const ImageDifference &d, Lang lang)
{
    // A named local, so that the references below can point to it for as long as the lines are
    // built.
    const std::string empty = safety_text::kEmptyValue.pick(lang);
    const std::string &before = d.before.empty() ? empty : d.before;
    const std::string &after = d.after.empty() ? empty : d.after;
    // Channel 0 marks a radio-wide option, which has no channel number to fill in.
    if (d.channel > 0)
        return Fill(safety_text::kChannelDifference.pick(lang),
                    {std::to_string(d.channel), d.caption, before, after});
    return Fill(safety_text::kOptionDifference.pick(lang), {d.caption, before, after});
}

std::vector<std::string> DifferenceLines(RadioModel model, std::span<const std::uint8_t> a,
                                         std::span<const std::uint8_t> b, Lang lang)
{
    std::vector<std::string> lines;
    for (const ImageDifference &d : CompareImages(model, a, b, lang))
        lines.push_back(DifferenceLine(d, lang));
    if (lines.empty())
        lines.emplace_back(safety_text::kNoDifferences.pick(lang));
    return lines;
}

std::vector<ByteRange> WrittenRanges(const ModelProfile &profile)
{
    // A negative block count is taken as 0; cast directly to size_t it would become a huge length.
    std::vector<ByteRange> ranges{
        {0, kBlockSize * static_cast<std::size_t>(std::max(profile.blockCount, 0))}};
    if (profile.closing)
        ranges.push_back({profile.closing->address, profile.closing->writeLength});
    return ranges;
}

// Maps the record area and the name area, each an array with one entry per channel. The index
// counts from 0 and channels from 1, so address kRecordSize, the first byte of the second record,
// gives channel 2. Other addresses give 0, which CompareWritten reports as options.
int ChannelOfAddress(std::size_t address)
{
    if (address < kChannelCount * kRecordSize)
        return static_cast<int>(address / kRecordSize) + 1;
    if (address >= kAddrNames && address < kAddrNames + kChannelCount * kNameSize)
        return static_cast<int>((address - kAddrNames) / kNameSize) + 1;
    return 0;
}

VerifyReport CompareWritten(const ModelProfile &profile, std::span<const std::uint8_t> sent,
                            std::span<const std::uint8_t> readBack, Lang lang)
{
    VerifyReport report;
    // What the radio holds, seen through the written image: only the written bytes count.
    std::vector<std::uint8_t> held(sent.begin(), sent.end());
    for (const ByteRange &range : WrittenRanges(profile)) {
        for (std::size_t a = range.first; a < range.first + range.length; ++a) {
            // Keeps the index inside both buffers when a range reaches past the end of either.
            if (a >= sent.size() || a >= readBack.size())
                break;
            if (sent[a] != readBack[a]) {
                report.addresses.push_back(a);
                // Only the bytes that failed are carried over, so comparing sent with held shows
                // what they change and nothing from outside the written ranges.
                held[a] = readBack[a];
            }
        }
    }
    // On a pass, differences and text stay empty.
    if (report.passed())
        return report;
    report.differences = CompareImages(profile.model, sent, held, lang);

    // Where: each channel or the options with the addresses of its bytes, in address order.
    std::string where;
    std::size_t i = 0;
    // Each pass takes one run of neighbouring addresses with the same channel. Addresses belonging
    // to channels 5, 5, 0 give two areas. A channel can be named twice when bytes of both its
    // record and its name differ, since other addresses may lie between them.
    while (i < report.addresses.size()) {
        const int channel = ChannelOfAddress(report.addresses[i]);
        std::string addresses;
        std::size_t j = i;
        // The first test at j = i holds by definition, so j ends past i and the outer loop moves
        // forward.
        for (; j < report.addresses.size() && ChannelOfAddress(report.addresses[j]) == channel; ++j)
            addresses += (j == i ? "" : ", ") + Hex(report.addresses[j]);
        const std::string area =
            channel > 0
                ? Fill(safety_text::kChannelArea.pick(lang), {std::to_string(channel), addresses})
                : Fill(safety_text::kOptionArea.pick(lang), {addresses});
        where += (where.empty() ? "" : safety_text::kListSeparator.pick(lang)) + area;
        i = j;
    }
    // May stay empty when the differing bytes change no shown text; the message then names only
    // the addresses.
    std::string what;
    for (const ImageDifference &d : report.differences)
        what += safety_text::kItemSeparator.pick(lang) + DifferenceLine(d, lang);
    report.text = Fill(safety_text::kVerifyFailed.pick(lang), {where}) + what;
    return report;
}

} // namespace norvik
