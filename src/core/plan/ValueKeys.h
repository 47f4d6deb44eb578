// SPDX-License-Identifier: GPL-3.0-or-later
// A value of a radio by its key, as a text plan and a fleet roster name it: a radio-wide value by
// its settings table key ("squelch_level", "side_key_1_short_press") or one channel's field as
// "ch<N>.<field key>" ("ch5.name", "ch12.rx_frequency"). Values go in and out as text, checked as
// the dialogs and the grid check what is typed into them.
#pragma once

#include "grid/ChannelFields.h"
#include "radio/ModelProfile.h"
#include "text/Language.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace norvik {

struct SettingRow;

struct ValueKey
{
    const SettingRow *setting = nullptr; // a radio-wide value; null: a channel's field
    int channel = 0;                     // 1-128
    Field field = Field::Channel;
};

// The value key names for model, or why it names none (no such setting, no channel of that
// number, a field the model has not), in both languages.
std::variant<ValueKey, BiString> ParseValueKey(RadioModel model, std::string_view key);

// "ch5.name".
std::string ChannelValueKey(int channel, Field field);

// The value as the dialog or the grid shows it in lang.
std::string ValueText(RadioModel model, std::span<const std::uint8_t> image, const ValueKey &key,
                      Lang lang);

// Checks text (either language) and stores it; why it is refused, or nothing when it was stored.
// A refused text stores nothing.
std::optional<BiString> StoreValue(RadioModel model, std::span<std::uint8_t> image,
                                   const ValueKey &key, std::string_view text);

} // namespace norvik
