// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/ValueKeys.h"

#include "edit/FieldText.h"
#include "image/RadioImage.h"
#include "model/ModelTable.h"
#include "model/SettingsTable.h"
#include "text/Fill.h"

#include <charconv>

namespace norvik {

namespace {

constexpr BiText kUnknownKey{"%1 is not a value of this radio", "%1 不是这种对讲机的设置"};
constexpr BiText kNoField{"%1 is not a field of this radio's channels",
                          "%1 不是这种对讲机的频道字段"};

BiString Both(const BiText &format, const std::string &value)
{
    return {Fill(format.en, value), Fill(format.zh, value)};
}

} // namespace

std::variant<ValueKey, BiString> ParseValueKey(RadioModel model, std::string_view key)
{
    const ModelInfo &info = ModelInfoFor(model);
    const std::string shown(key);
    // A digit after "ch" marks a channel key; a settings key that merely begins with "ch" falls
    // through to the table below. The size test comes first so that key[2] exists.
    if (key.size() > 2 && key.substr(0, 2) == "ch" && key[2] >= '0' && key[2] <= '9') {
        const std::size_t dot = key.find('.');
        if (dot == std::string_view::npos)
            return Both(kUnknownKey, shown);
        int channel = 0;
        const char *first = key.data() + 2;
        const char *last = key.data() + dot;
        const auto [end, error] = std::from_chars(first, last, channel);
        // The number has to fill everything between "ch" and the dot: "ch5x.name" stops early and
        // a number too large for int gives an error, and both are refused.
        if (error != std::errc{} || end != last)
            return Both(kUnknownKey, shown);
        if (channel < 1 || channel > kChannelCount)
            return NoSuchChannel(std::string(first, last));
        const std::string fieldKey(key.substr(dot + 1));
        // "ch5.ch" is refused too, since the number in front already names the channel and is not
        // a value to store.
        const std::optional<Field> field = FieldFromKey(fieldKey);
        if (!field || *field == Field::Channel || !info.grid->has(*field))
            return Both(kNoField, fieldKey);
        // The null setting is what marks a channel value; ValueText() and StoreValue() branch on
        // that pointer alone.
        return ValueKey{nullptr, channel, *field};
    }
    // A model may come without a settings table; every key that is not a channel key is then
    // unknown.
    if (info.settings) {
        if (const SettingRow *row = info.settings->find(key))
            return ValueKey{row, 0, Field::Channel};
    }
    return Both(kUnknownKey, shown);
}

std::string ChannelValueKey(int channel, Field field)
{
    return "ch" + std::to_string(channel) + "." + FieldInfoOf(field).key;
}

std::string ValueText(RadioModel model, std::span<const std::uint8_t> image, const ValueKey &key,
                      Lang lang)
{
    if (key.setting)
        return SettingText(*key.setting, image, lang);
    return ChannelFieldText(model, image, key.channel, key.field, lang);
}

std::optional<BiString> StoreValue(RadioModel model, std::span<std::uint8_t> image,
                                   const ValueKey &key, std::string_view text)
{
    // Both store functions give back the reason of a refusal, which is passed on as it is.
    if (key.setting)
        return StoreSetting(*key.setting, text, image);
    return StoreChannelField(model, image, key.channel, key.field, text);
}

} // namespace norvik
