// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/ChannelTable.h"

#include "grid/FrequencyEntry.h"
#include "image/SettingsBlock.h"
#include "image/ToneTable.h"
#include "text/Numbers.h"

#include <algorithm>

namespace norvik {

const std::string &ChannelTable::fieldText(int row, GridColumn field) const
{
    static const std::string kNone;
    const int col = m_model->columnOf(field);
    return col < 0 ? kNone : text(row, col);
}

void WriteHeaders(ChannelTable &table, Lang lang, bool afterLanguageSwitch)
{
    const auto &headers = afterLanguageSwitch ? kSwitchHeaders : kHeaders;
    for (int col = 0; col < table.cols(); ++col)
        table.setText(0, col,
                      headers[static_cast<std::size_t>(table.model().field(col))].pick(lang));
}

void WriteChannelNumbers(ChannelTable &table)
{
    for (int row = 1; row < kGridRows; ++row)
        table.setText(row, kColChannel, std::to_string(row));
}

bool RowInUse(const ChannelTable &table, int row)
{
    return !table.text(row, kColRxFreq).empty() || !table.text(row, kColTxFreq).empty();
}

namespace {

std::string FrequencyText(const std::uint8_t *p)
{
    if (!FrequencyPresent(p))
        return {};
    return FormatFixed(DecodeFrequency(p) / 100000.0, 5);
}

const char *OptSignalText(std::uint8_t nibble, Lang lang)
{
    switch (nibble) {
    case 0:
        return "MSK";
    case 1:
        return kTextSignalNone.pick(lang);
    case 2:
        return "DTMF";
    case 4:
        return "CCIR";
    default:
        return "";
    }
}

std::string ScramText(std::uint8_t nibble, Lang lang)
{
    if (nibble == 0)
        return kTextScramOff.pick(lang);
    return std::to_string(nibble > 8 ? 8 : nibble);
}

const char *BusyText(std::uint8_t flags, Lang lang)
{
    switch ((flags & kFlagBusyMask) >> 1) {
    case 0:
        return kTextBusyClose.pick(lang);
    case 1:
        return kTextBusyCarrier.pick(lang);
    default:
        return kTextBusyTone.pick(lang);
    }
}

} // namespace

namespace {

// The text a field of a channel in use shows.
std::string FlagText(GridColumn field, const std::uint8_t *r, const GridModel &model, Lang lang)
{
    const std::uint8_t flags = r[kOffFlags];
    const std::uint8_t byte12 = r[kOffOptSignalScram];
    switch (field) {
    case kColWidth:
        return (flags & kFlagWide ? kTextWide : kTextNarrow).pick(lang);
    case kColScan:
        return (flags & kFlagScan ? kTextYes : kTextNo).pick(lang);
    case kColPower:
        return (flags & kFlagHighPower ? kTextHigh : kTextLow).pick(lang);
    case kColOptSignal: {
        // The scrambler's bits never change what Opt Signal shows.
        const std::uint8_t code = byte12 & model.optSignalMask;
        return code > 4 ? "" : OptSignalText(code, lang);
    }
    case kColPttId:
        return (r[kOffPttId] & 0x01 ? kTextPttOn : kTextPttOff).pick(lang);
    case kColBusyLock:
        return BusyText(flags, lang);
    case kColRepeatInvert:
        return (flags & kFlagForward ? kTextForward : kTextReverse).pick(lang);
    case kColScram:
        return ScramText(static_cast<std::uint8_t>((byte12 & ~model.optSignalMask) >> 4), lang);
    default:
        return {};
    }
}

} // namespace

void ImageToGrid(std::span<const std::uint8_t> image, ChannelTable &table, Lang lang)
{
    const GridModel &model = table.model();
    for (int i = 0; i < kChannelCount; ++i) {
        const int row = i + 1;
        const std::uint8_t *r = image.data() + RecordAddress(i);
        const bool inUse = ChannelInUse(image, i);
        for (int col = 1; col < model.cols(); ++col) {
            const GridColumn field = model.field(col);
            switch (field) {
            case kColRxFreq:
                table.setText(row, col, FrequencyText(r + kOffRxFreq));
                break;
            case kColTxFreq:
                table.setText(row, col, FrequencyText(r + kOffTxFreq));
                break;
            case kColRxTone:
                table.setText(row, col, ToneToText({r[kOffRxTone], r[kOffRxTone + 1]}, inUse));
                break;
            case kColTxTone:
                table.setText(row, col, ToneToText({r[kOffTxTone], r[kOffTxTone + 1]}, inUse));
                break;
            case kColName:
                table.setText(row, col, DecodeName(image, i));
                break;
            default:
                table.setText(row, col, inUse ? FlagText(field, r, model, lang) : std::string());
                break;
            }
        }
    }
}

ChannelTable ImageTable(const GridModel &model, std::span<const std::uint8_t> image, Lang lang)
{
    ChannelTable table(model);
    ImageToGrid(image, table, lang);
    WriteHeaders(table, lang);
    WriteChannelNumbers(table);
    return table;
}

ChannelTable ImageTable(const RadioImage &image, Lang lang)
{
    return ImageTable(NorvikGrid(), image, lang);
}

TypeBar TypeBarFromImage(const RadioImage &image)
{
    TypeBar bar;
    const int t = static_cast<int>(image[kAddrTypeCode]) - 0x38;
    bar.typeIndex = t > 2 ? 0 : (t < 0 ? -1 : t);
    bar.manualIndex = image[kAddrManualLanguage] < 0x80 ? 1 : 0;
    bar.band = DecodeBandLimits(image);
    return bar;
}

namespace {

constexpr BiText kTypeCaption{"Type", "机型"};
constexpr BiText kBandCaption{"Band (MHz)", "频段 (MHz)"};
constexpr BiText kManualCaption{"Manual setting", "手动设置"};

} // namespace

std::vector<std::string> TypeEntries(Lang lang)
{
    return PickAll({{"Standard", "标准型"}, {"Professional", "专业型"}, {"Amateur", "业余型"}},
                   lang);
}

std::vector<std::pair<std::string, std::string>> DescribeTypeBar(const RadioImage &image, Lang lang)
{
    const TypeBar bar = TypeBarFromImage(image);
    const std::vector<std::string> types = TypeEntries(lang);
    const std::vector<std::string> manual = ManualEntries(lang);
    auto entry = [](const std::vector<std::string> &list, int index) {
        return index >= 0 && index < static_cast<int>(list.size())
                   ? list[static_cast<std::size_t>(index)]
                   : std::string();
    };
    return {{kTypeCaption.pick(lang), entry(types, bar.typeIndex)},
            {kBandCaption.pick(lang),
             std::to_string(bar.band.low) + " – " + std::to_string(bar.band.high)},
            {kManualCaption.pick(lang), entry(manual, bar.manualIndex)}};
}

void StoreTypeBar(const TypeBar &bar, RadioImage &image)
{
    image[kAddrTypeCode] = static_cast<std::uint8_t>(0x38 + bar.typeIndex);
    SetBits(image[kAddrManualLanguage], 0x80, bar.manualIndex == 0);
    image[kAddrGridStamp] = 0xA8;
    EncodeBandLimits(bar.band, image);
}

namespace {

bool Is(const std::string &text, const BiText &pair)
{
    return pair.matches(text);
}

std::uint8_t OptSignalCode(const std::string &text, std::uint8_t current, bool rowInUse)
{
    // An unnamed signal shows as an empty cell; keep it rather than turn it into MSK.
    if (text.empty() && rowInUse && current != 0 && current != 1 && current != 2 && current != 4)
        return current;
    return OptSignalTextCode(text);
}

} // namespace

void GridToImage(const ChannelTable &table, std::span<std::uint8_t> image)
{
    const GridModel &model = table.model();
    const std::uint8_t signalMask = model.optSignalMask;
    const bool hasScram = model.has(kColScram);
    for (int i = 0; i < kChannelCount; ++i) {
        const int row = i + 1;
        std::uint8_t *r = image.data() + RecordAddress(i);
        auto text = [&](GridColumn field) -> const std::string & {
            return table.fieldText(row, field);
        };

        EncodeFrequency(FrequencyToTenHz(ParseLeadingDouble(text(kColRxFreq))), r + kOffRxFreq);
        EncodeFrequency(FrequencyToTenHz(ParseLeadingDouble(text(kColTxFreq))), r + kOffTxFreq);
        const ToneBytes rx = TextToTone(text(kColRxTone));
        r[kOffRxTone] = rx.low;
        r[kOffRxTone + 1] = rx.high;
        const ToneBytes tx = TextToTone(text(kColTxTone));
        r[kOffTxTone] = tx.low;
        r[kOffTxTone + 1] = tx.high;

        std::uint8_t flags = r[kOffFlags];
        SetBits(flags, kFlagWide, Is(text(kColWidth), kTextWide));
        const bool scan = Is(text(kColScan), kTextYes);
        SetBits(flags, kFlagScan, scan);
        if (model.scanBitmap)
            SetScanBit(image, i, scan);
        SetBits(flags, kFlagHighPower, Is(text(kColPower), kTextHigh));

        const std::uint8_t signal = OptSignalCode(
            text(kColOptSignal), r[kOffOptSignalScram] & signalMask, RowInUse(table, row));
        SetBits(r[kOffPttId], 0x01, Is(text(kColPttId), kTextPttOn));
        flags &= static_cast<std::uint8_t>(~kFlagBusyMask);
        if (Is(text(kColBusyLock), kTextBusyCarrier))
            flags |= 0x02;
        else if (!Is(text(kColBusyLock), kTextBusyClose))
            flags |= 0x04;
        SetBits(flags, kFlagForward, Is(text(kColRepeatInvert), kTextForward));
        r[kOffFlags] = flags;

        // The bits of byte 12 outside Opt Signal hold the scrambler, when the model has one.
        const std::uint8_t others =
            hasScram ? static_cast<std::uint8_t>(
                           static_cast<unsigned long long>(ParseLeadingInt(text(kColScram))) << 4)
                     : r[kOffOptSignalScram];
        r[kOffOptSignalScram] =
            static_cast<std::uint8_t>((signal & signalMask) | (others & ~signalMask));

        EncodeName(text(kColName), image, i);
    }
}

BandLimits ImageBand(const GridModel &model, std::span<const std::uint8_t> image)
{
    if (!model.typeBar)
        return kWholeBand;
    RadioImage radio{};
    std::copy_n(image.begin(), std::min(image.size(), radio.size()), radio.begin());
    return TypeBarFromImage(radio).band;
}

void GridToImage(const ChannelTable &table, const TypeBar &bar, RadioImage &image)
{
    GridToImage(table, std::span<std::uint8_t>(image));
    StoreTypeBar(bar, image);
}

} // namespace norvik
