// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/ChannelTable.h"

#include "image/ToneTable.h"
#include "text/Numbers.h"

#include <algorithm>

namespace norvik {

// Returns a reference, so a field without a column needs an object that outlives the call, which
// is the static empty string. A caller cannot tell that case from an empty cell; setFieldText
// reports it by its return value instead.
const std::string &ChannelTable::fieldText(int row, Field field) const
{
    static const std::string kNone;
    const int col = m_model->columnOf(field);
    return col < 0 ? kNone : text(row, col);
}

bool ChannelTable::setFieldText(int row, Field field, std::string text)
{
    const int col = m_model->columnOf(field);
    if (col < 0)
        return false;
    setText(row, col, std::move(text));
    return true;
}

void WriteHeaders(ChannelTable &table, Lang lang, bool afterLanguageSwitch)
{
    // Row 0 is filled by column, and the model names the field of each column, so headers follow
    // the order of the model's grid and no field order is assumed here.
    for (int col = 0; col < table.cols(); ++col)
        table.setText(0, col, HeaderText(table.model().field(col), lang, afterLanguageSwitch));
}

void WriteChannelNumbers(ChannelTable &table)
{
    for (int row = 1; row < kGridRows; ++row)
        table.setFieldText(row, Field::Channel, std::to_string(row));
}

bool RowInUse(const ChannelTable &table, int row)
{
    // Either frequency is enough: a row that only receives or only transmits is in use, and a row
    // with both cells empty counts as free even if other cells still hold text.
    return !table.fieldText(row, Field::RxFrequency).empty() ||
           !table.fieldText(row, Field::TxFrequency).empty();
}

namespace {

std::string FrequencyText(const std::uint8_t *p)
{
    if (!FrequencyPresent(p))
        return {};
    // The record counts in units of 10 Hz, so dividing by 100000 gives MHz: 44600625 becomes
    // 446.00625, and five decimals show every unit.
    return FormatFixed(DecodeFrequency(p) / 100000.0, 5);
}

// A channel is in use when its record holds a receive or a transmit frequency.
bool RecordInUse(const RecordLayout &layout, const std::uint8_t *record)
{
    // Asks the record's bytes and not the table, because ImageToGrid needs the answer before it
    // has written the row's cells.
    return FrequencyPresent(record + layout.place(Field::RxFrequency).offset) ||
           FrequencyPresent(record + layout.place(Field::TxFrequency).offset);
}

} // namespace

void ImageToGrid(std::span<const std::uint8_t> image, ChannelTable &table, Lang lang)
{
    const GridModel &model = table.model();
    for (int i = 0; i < kChannelCount; ++i) {
        const int row = i + 1;
        const std::uint8_t *r = image.data() + RecordAddress(i);
        const bool inUse = RecordInUse(model.record, r);
        for (int col = 0; col < model.cols(); ++col) {
            const FieldInfo &info = FieldInfoOf(model.field(col));
            const FieldPlace &place = model.record.place(info.field);
            switch (info.kind) {
            case FieldKind::Number:
                break;
            case FieldKind::Frequency:
                table.setText(row, col, FrequencyText(r + place.offset));
                break;
            case FieldKind::Tone:
                table.setText(row, col, ToneToText({r[place.offset], r[place.offset + 1]}, inUse));
                break;
            case FieldKind::Name:
                table.setText(row, col, DecodeName(image, i));
                break;
            case FieldKind::List:
                // A free channel shows empty list cells whatever its bits hold. In a channel in
                // use, an empty cell therefore stands for a value without a name, which
                // GridToImage relies on when it keeps such values.
                table.setText(row, col,
                              inUse ? ListText(info, ListValue(place, r), lang) : std::string());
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

namespace {

constexpr BiText kTypeCaption{"Type", "机型"};
constexpr BiText kBandCaption{"Band (MHz)", "频段 (MHz)"};
constexpr BiText kManualCaption{"Manual setting", "手动设置"};

} // namespace

std::vector<std::pair<std::string, std::string>>
DescribeTypeBar(std::span<const std::uint8_t> image, Lang lang)
{
    const TypeBar bar = TypeBarFromImage(image);
    const std::vector<std::string> types = TypeEntries(lang);
    const std::vector<std::string> manual = ManualEntries(lang);
    // An index outside the list, negative ones included, gives an empty text, so a code that names
    // no type or setting still yields its caption with nothing beside it.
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

void GridToImage(const ChannelTable &table, std::span<std::uint8_t> image)
{
    const GridModel &model = table.model();
    for (int i = 0; i < kChannelCount; ++i) {
        const int row = i + 1;
        std::uint8_t *r = image.data() + RecordAddress(i);
        // Use is judged from the table's texts, since the record may still hold the frequencies
        // from before the edit and the loop below overwrites them when it reaches their columns.
        const bool inUse = RowInUse(table, row);
        for (int col = 0; col < model.cols(); ++col) {
            const FieldInfo &info = FieldInfoOf(model.field(col));
            const FieldPlace &place = model.record.place(info.field);
            const std::string &text = table.text(row, col);
            switch (info.kind) {
            case FieldKind::Number:
                break;
            case FieldKind::Frequency:
                EncodeFrequency(FrequencyToTenHz(ParseLeadingDouble(text)), r + place.offset);
                break;
            case FieldKind::Tone: {
                const ToneBytes tone = TextToTone(text);
                r[place.offset] = tone.low;
                r[place.offset + 1] = tone.high;
                break;
            }
            case FieldKind::Name:
                EncodeName(text, image, i);
                break;
            case FieldKind::List: {
                // Read before anything is stored in this field: the check below needs the old
                // value to decide whether the empty cell hides a value without a name.
                const unsigned current = ListValue(place, r);
                // A value without a name shows as an empty cell; keep it rather than store the
                // value of an empty text.
                if (text.empty() && inUse && ListText(info, current, Lang::English).empty())
                    break;
                const unsigned long long value = ValueOfText(info, text);
                StoreListValue(place, value, r);
                // The bitmap takes the bits read back from the record, not value itself, so the
                // two agree even if value is wider than the field's mask.
                if (info.inScanBitmap && model.scanBitmap)
                    SetScanBit(image, i, ListValue(place, r) != 0);
                break;
            }
            }
        }
    }
}

BandLimits ImageBand(const GridModel &model, std::span<const std::uint8_t> image)
{
    // Without a type bar the image is not read at all, so its bytes cannot narrow the band.
    if (!model.typeBar)
        return kWholeBand;
    return TypeBarFromImage(image).band;
}

void GridToImage(const ChannelTable &table, const TypeBar &bar, std::span<std::uint8_t> image)
{
    // The table supplies the channel fields, names and scan bits; type, manual setting and band
    // come only from bar, which is stored after them.
    GridToImage(table, image);
    StoreTypeBar(bar, image);
}

} // namespace norvik
