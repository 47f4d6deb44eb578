#include "grid/ChannelTable.h"

#include "grid/FrequencyEntry.h"
#include "image/SettingsBlock.h"
#include "image/ToneTable.h"
#include "text/Numbers.h"

namespace norvik {

void WriteHeaders(ChannelTable &table, Lang lang, bool afterLanguageSwitch)
{
    const auto &headers = afterLanguageSwitch ? kSwitchHeaders : kHeaders;
    for (int col = 0; col < kGridCols; ++col)
        table.setText(0, col, headers[static_cast<std::size_t>(col)].pick(lang));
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

void ImageToGrid(const RadioImage &image, ChannelTable &table, Lang lang)
{
    for (int i = 0; i < kChannelCount; ++i) {
        const int row = i + 1;
        const std::uint8_t *r = image.data() + RecordAddress(i);
        const bool inUse = ChannelInUse(image, i);
        table.setText(row, kColRxFreq, FrequencyText(r + kOffRxFreq));
        table.setText(row, kColTxFreq, FrequencyText(r + kOffTxFreq));
        table.setText(row, kColRxTone, ToneToText({r[kOffRxTone], r[kOffRxTone + 1]}, inUse));
        table.setText(row, kColTxTone, ToneToText({r[kOffTxTone], r[kOffTxTone + 1]}, inUse));
        if (inUse) {
            const std::uint8_t flags = r[kOffFlags];
            const std::uint8_t signal = r[kOffOptSignalScram];
            table.setText(row, kColWidth, (flags & kFlagWide ? kTextWide : kTextNarrow).pick(lang));
            table.setText(row, kColScan, (flags & kFlagScan ? kTextYes : kTextNo).pick(lang));
            table.setText(row, kColPower,
                          (flags & kFlagHighPower ? kTextHigh : kTextLow).pick(lang));
            table.setText(row, kColOptSignal, OptSignalText(signal & 0x0F, lang));
            table.setText(row, kColPttId,
                          (r[kOffPttId] & 0x01 ? kTextPttOn : kTextPttOff).pick(lang));
            table.setText(row, kColBusyLock, BusyText(flags, lang));
            table.setText(row, kColRepeatInvert,
                          (flags & kFlagForward ? kTextForward : kTextReverse).pick(lang));
            table.setText(row, kColScram, ScramText(signal >> 4, lang));
        } else {
            for (int col = kColWidth; col <= kColScram; ++col)
                table.setText(row, col, "");
        }
        table.setText(row, kColName, DecodeName(image, i));
    }
}

ChannelTable ImageTable(const RadioImage &image, Lang lang)
{
    ChannelTable table;
    ImageToGrid(image, table, lang);
    WriteHeaders(table, lang);
    WriteChannelNumbers(table);
    return table;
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

void StoreTypeBar(const TypeBar &bar, RadioImage &image)
{
    image[kAddrTypeCode] = static_cast<std::uint8_t>(0x38 + bar.typeIndex);
    SetBits(image[kAddrManualLanguage], 0x80, bar.manualIndex == 0);
    image[kAddrGridStamp] = 0xA8;
    EncodeBandLimits(bar.band, image);
}

namespace {

bool Is(const std::string &text, const BiText &pair) { return pair.matches(text); }

std::uint8_t OptSignalCode(const std::string &text, std::uint8_t current, bool rowInUse)
{
    // An unnamed signal shows as an empty cell; keep it rather than turn it into MSK.
    const std::uint8_t nibble = current & 0x0F;
    if (text.empty() && rowInUse && nibble != 0 && nibble != 1 && nibble != 2 && nibble != 4)
        return nibble;
    return OptSignalTextCode(text);
}

} // namespace

void GridToImage(const ChannelTable &table, const TypeBar &bar, RadioImage &image)
{
    for (int i = 0; i < kChannelCount; ++i) {
        const int row = i + 1;
        std::uint8_t *r = image.data() + RecordAddress(i);
        auto text = [&](int col) -> const std::string & { return table.text(row, col); };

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
        SetScanBit(image, i, scan);
        SetBits(flags, kFlagHighPower, Is(text(kColPower), kTextHigh));

        const std::uint8_t signal =
            OptSignalCode(text(kColOptSignal), r[kOffOptSignalScram], RowInUse(table, row));
        SetBits(r[kOffPttId], 0x01, Is(text(kColPttId), kTextPttOn));
        flags &= static_cast<std::uint8_t>(~kFlagBusyMask);
        if (Is(text(kColBusyLock), kTextBusyCarrier))
            flags |= 0x02;
        else if (!Is(text(kColBusyLock), kTextBusyClose))
            flags |= 0x04;
        SetBits(flags, kFlagForward, Is(text(kColRepeatInvert), kTextForward));
        r[kOffFlags] = flags;

        const long long scram = ParseLeadingInt(text(kColScram));
        r[kOffOptSignalScram] =
            static_cast<std::uint8_t>((signal & 0x0F) | ((static_cast<unsigned long long>(scram) << 4) & 0xF0));

        EncodeName(text(kColName), image, i);
    }
    StoreTypeBar(bar, image);
}

} // namespace norvik
