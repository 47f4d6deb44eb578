// SPDX-License-Identifier: GPL-3.0-or-later
// norvik-nav's radio-wide values: the options of its settings dialog's Radio pages, then the four
// direct entries (their frequencies, tones and squelch setting), as the dialog shows them.
#include "grid/FrequencyEntry.h"
#include "image/NavImage.h"
#include "model/SettingsTable.h"

#include "text/Fill.h"

#include <algorithm>
#include <cstdio>

namespace norvik {

namespace {

using namespace nav_captions;

constexpr BiText kNotTone{"%1: \"%2\" is not a tone of the list: OFF or a CTCSS tone such as "
                          "67.0.",
                          "%1：“%2”不是列表中的信令：OFF 或 CTCSS 亚音（例如 67.0）。"};

std::string EntryName(int entry, Lang lang)
{
    char name[32];
    std::snprintf(name, sizeof name, kEntry.pick(lang), entry);
    return name;
}

BiString EntryCaption(int entry, const BiText &item)
{
    return {EntryName(entry, Lang::English) + " " + item.en,
            EntryName(entry, Lang::Chinese) + " " + item.zh};
}

SettingRow Option(const NavOptionInfo &info)
{
    SettingRow row;
    row.key = KeyFromCaption(info.caption.en);
    row.caption = {info.caption.en, info.caption.zh};
    row.kind = SettingKind::List;
    row.editor = SettingEditor::Settings;
    row.bits = {{info.address}};
    const NavOption option = info.option;
    row.entries = [option](Lang lang) { return NavOptionEntries(option, lang); };
    row.value = [option](ConstImage image) { return NavOptionPosition(image, option); };
    row.storeValue = [option](int position, Image image) {
        StoreNavOption(image, option, position);
    };
    return row;
}

// One frequency of an entry: the text its box shows ("446.00625", empty when not set), checked as
// the dialog checks it (67-521 MHz, the steps) and stored as OK stores it.
SettingRow Frequency(int entry, bool receive)
{
    SettingRow row;
    row.caption = EntryCaption(entry, receive ? kRxFrequency : kTxFrequency);
    row.key = KeyFromCaption(row.caption.en);
    row.kind = SettingKind::Frequency;
    row.editor = SettingEditor::Settings;
    row.bits = {{EntryAddress(entry) + (receive ? 0 : 4), 0xFF, 4}};
    row.text = [=](ConstImage image) {
        const DirectEntry d = DecodeDirectEntry(image, entry);
        return EntryFrequencyText(receive ? d.rxTenHz : d.txTenHz);
    };
    // Only the frequency's own four bytes: the entry's other bytes stay as they were.
    row.storeText = [=](std::string_view text, Image image) {
        const std::uint32_t tenHz = text.empty() ? 0 : EntryFrequencyFromText(text).value_or(0);
        PutBcdLsbFirst(tenHz, image.subspan(EntryAddress(entry) + (receive ? 0 : 4), 4));
    };
    row.check = [caption = row.caption](std::string_view typed) {
        const FrequencyCheck en =
            CheckFrequencyEntry(typed, kWholeBand, EntryEvent::Enter, Lang::English);
        std::optional<BiString> refusal;
        if (en.refused()) {
            const FrequencyCheck zh =
                CheckFrequencyEntry(typed, kWholeBand, EntryEvent::Enter, Lang::Chinese);
            BiString message{caption.en + ": ", caption.zh + "："};
            for (std::size_t i = 0; i < en.messages.size(); ++i) {
                message.en += (i ? " " : "") + en.messages[i];
                message.zh += zh.messages[i];
            }
            refusal = message;
        }
        return std::pair{en.text, refusal};
    };
    return row;
}

// One tone of an entry: "OFF" or a CTCSS tone of the list; a tone not in the list shows empty
// and is kept unless one is chosen.
SettingRow Tone(int entry, bool receive)
{
    SettingRow row;
    row.caption = EntryCaption(entry, receive ? kRxTone : kTxTone);
    row.key = KeyFromCaption(row.caption.en);
    row.kind = SettingKind::Tone;
    row.editor = SettingEditor::Settings;
    row.bits = {{EntryAddress(entry) + (receive ? 8 : 10), 0xFF, 2}};
    row.entries = [](Lang) { return EntryToneList(); };
    row.text = [=](ConstImage image) {
        const DirectEntry d = DecodeDirectEntry(image, entry);
        return EntryToneText(receive ? d.rxTone : d.txTone);
    };
    row.storeText = [=](std::string_view text, Image image) {
        if (const std::optional<std::uint32_t> tone = EntryToneFromText(text))
            PutBcdLsbFirst(*tone, image.subspan(EntryAddress(entry) + (receive ? 8 : 10), 2));
    };
    row.check = [caption = row.caption](std::string_view typed) {
        std::string text(typed);
        // Letter case does not count ("off"); an empty box keeps the tone.
        for (const std::string &tone : EntryToneList()) {
            if (tone.size() == text.size() &&
                std::equal(tone.begin(), tone.end(), text.begin(), [](char a, char b) {
                    return a == (b >= 'a' && b <= 'z' ? static_cast<char>(b - 'a' + 'A') : b);
                }))
                text = tone;
        }
        std::optional<BiString> refusal;
        if (!text.empty() && !EntryToneFromText(text))
            refusal =
                BiString{Fill(kNotTone.en, caption.en, text), Fill(kNotTone.zh, caption.zh, text)};
        return std::pair{text, refusal};
    };
    return row;
}

// The squelch setting the slider sets for an entry, 0-9 (the byte is shown as it is).
SettingRow Setting(int entry)
{
    SettingRow row;
    row.caption = EntryCaption(entry, kSetting);
    row.key = KeyFromCaption(row.caption.en);
    row.kind = SettingKind::Number;
    row.editor = SettingEditor::Settings;
    row.bits = {{EntrySettingAddress(entry)}};
    row.low = 0;
    row.high = kEntrySettingMax;
    row.value = [entry](ConstImage image) { return int(DecodeDirectEntry(image, entry).setting); };
    row.storeValue = [entry](int value, Image image) {
        image[EntrySettingAddress(entry)] = static_cast<std::uint8_t>(value);
    };
    return row;
}

SettingsTable MakeNavSettings()
{
    SettingsTable table;
    for (const NavOptionInfo &info : NavOptions())
        table.rows.push_back(Option(info));
    for (int entry = kFirstEntry; entry <= kLastEntry; ++entry) {
        table.rows.push_back(Frequency(entry, true));
        table.rows.push_back(Frequency(entry, false));
        table.rows.push_back(Tone(entry, true));
        table.rows.push_back(Tone(entry, false));
        table.rows.push_back(Setting(entry));
    }
    return table;
}

} // namespace

const SettingsTable &NavSettings()
{
    static const SettingsTable table = MakeNavSettings();
    return table;
}

} // namespace norvik
