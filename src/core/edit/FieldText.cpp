// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/FieldText.h"

#include "edit/ChannelSheet.h"
#include "grid/TableEdits.h"
#include "model/ModelTable.h"
#include "text/Fill.h"

#include <algorithm>

namespace norvik {

namespace {

// Reads or changes one field of one channel as text, by way of a grid sheet. StoreChannelField
// loads the image into a sheet of its own, has StoreSheetField check and commit the text there,
// and copies that channel's bytes back only when nothing was refused. A caller with many fields
// keeps one sheet, calls StoreSheetField for each and stores the bytes itself. An empty optional
// means stored; otherwise it holds the reason in both languages.
constexpr BiText kNoColumn{"channel %1: %2 is not a field of this radio",
                           "频道 %1：%2 不是这种对讲机的字段"};
constexpr BiText kNotInUse{"channel %1 is not in use: give it a frequency first",
                           "频道 %1 未使用：请先给它一个频率"};
constexpr BiText kNoChannel{"there is no channel %1: channels are 1 to 128",
                            "没有频道 %1：频道为 1 到 128"};

// b is left out for a format that has no %2, such as kNotInUse.
BiString Both(const BiText &format, const std::string &a, const std::string &b = {})
{
    return {Fill(format.en, a, b), Fill(format.zh, a, b)};
}

} // namespace

BiString NoSuchChannel(const std::string &number)
{
    return Both(kNoChannel, number);
}

std::string ChannelFieldText(RadioModel model, std::span<const std::uint8_t> image, int channel,
                             Field field, Lang lang)
{
    // An empty text also answers a channel out of range, so a caller who must tell the cases apart
    // checks the number first.
    if (channel < 1 || channel > kChannelCount)
        return {};
    return ImageTable(GridFor(model), image, lang).fieldText(channel, field);
}

std::optional<BiString> StoreChannelField(RadioModel model, std::span<std::uint8_t> image,
                                          int channel, Field field, std::string_view text)
{
    if (channel < 1 || channel > kChannelCount)
        return Both(kNoChannel, std::to_string(channel));
    const GridModel &grid = GridFor(model);
    ChannelSheet sheet(grid);
    sheet.FromImage(image, Lang::English);
    // The band is read from the image as it stands before the store, and a refusal returns here
    // with the image untouched.
    if (auto refused = StoreSheetField(sheet, ImageBand(grid, image), channel, field, text))
        return refused;
    // The channel's bytes only: the store of the sheet also writes the type bar.
    CopyChannelBytes(grid, sheet.ToImage(image), image, channel);
    return std::nullopt;
}

std::optional<BiString> StoreSheetField(ChannelSheet &sheet, BandLimits band, int channel,
                                        Field field, std::string_view text)
{
    const std::string number = std::to_string(channel);
    if (channel < 1 || channel > kChannelCount)
        return Both(kNoChannel, number);
    const GridModel &grid = sheet.model();
    const int col = grid.columnOf(field);
    // Column 0 is turned away like a negative one, so the commit below never gets it.
    if (col < 1)
        return Both(kNoColumn, number, FieldInfoOf(field).key);
    // The checks of typing the text, as a pasted text is held to them.
    const std::string typed(text);
    // en.text, not the typed text, is what gets committed. The Chinese check runs only after a
    // refusal, for its wording.
    const CellEntry en = CheckCellEntry(field, typed, band, Lang::English);
    if (!en.text) {
        const CellEntry zh = CheckCellEntry(field, typed, band, Lang::Chinese);
        return BiString{RefusalText(channel, field, typed, en.reason, Lang::English),
                        RefusalText(channel, field, typed, zh.reason, Lang::Chinese)};
    }
    const FieldKind kind = FieldInfoOf(field).kind;
    // Only a frequency brings a channel into use; anything else would be dropped unseen.
    if (kind != FieldKind::Frequency && !RowInUse(sheet.table(), channel))
        return Both(kNotInUse, number);
    // As Enter stores it: a channel left without frequencies loses its other settings, its tones
    // (which an image shows as OFF) aside.
    const CellCommit commit =
        sheet.CommitCell(channel, col, *en.text, EntryEvent::Enter, Lang::English);
    // The messages come in the language of the commit, so it is repeated in Chinese on a
    // translated copy; the caller's sheet stays in English.
    if (commit.refused) {
        ChannelSheet other = sheet;
        other.TranslateCells(Lang::English, Lang::Chinese);
        const CellCommit zh =
            other.CommitCell(channel, col, *en.text, EntryEvent::Enter, Lang::Chinese);
        auto joined = [](const std::vector<std::string> &messages) {
            std::string all;
            for (const std::string &m : messages)
                all += (all.empty() ? "" : " ") + m;
            return all;
        };
        return BiString{RefusalText(channel, field, typed, joined(commit.messages), Lang::English),
                        RefusalText(channel, field, typed, joined(zh.messages), Lang::Chinese)};
    }
    return std::nullopt;
}

// Nothing is checked here: channel must be in range and both images long enough. Channel 1 is
// index 0.
void CopyChannelBytes(const GridModel &grid, std::span<const std::uint8_t> from,
                      std::span<std::uint8_t> to, int channel)
{
    const int i = channel - 1;
    std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(RecordAddress(i)), kRecordSize,
                to.begin() + static_cast<std::ptrdiff_t>(RecordAddress(i)));
    std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(NameAddress(i)), kNameSize,
                to.begin() + static_cast<std::ptrdiff_t>(NameAddress(i)));
    // The scan bit is set singly, because the bitmap keeps other channels' bits beside it.
    if (grid.scanBitmap)
        SetScanBit(to, i, ScanBit(from, i));
}

} // namespace norvik
