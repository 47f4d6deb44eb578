// SPDX-License-Identifier: GPL-3.0-or-later
// One channel's field as text, for a text plan or a per-radio value: its value as the grid shows
// it, and a typed text stored as typing it into the grid stores it (the field's checks, the
// band of the type bar; a frequency entered into an empty channel gives it a new channel's
// values, emptying both frequencies empties it), or refused with why in both languages and
// nothing stored. Only the channel's own bytes (its record, name and scan bit) change.
#pragma once

#include "grid/ChannelFields.h"
#include "grid/GridModel.h"
#include "image/TypeBar.h"
#include "radio/ModelProfile.h"
#include "text/Language.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace norvik {

class ChannelSheet;

// The text the grid shows for field of channel (1-128) of an image of model; empty when the
// model has no column for the field.
std::string ChannelFieldText(RadioModel model, std::span<const std::uint8_t> image, int channel,
                             Field field, Lang lang);

// "there is no channel N: channels are 1 to 128", for a channel number as it was given.
BiString NoSuchChannel(const std::string &number);

// Stores text (either language) into field of channel; why it is refused, or nothing when it was
// stored.
std::optional<BiString> StoreChannelField(RadioModel model, std::span<std::uint8_t> image,
                                          int channel, Field field, std::string_view text);

// The same on a sheet that holds an image's channels in English (ChannelSheet::FromImage), so
// that many fields are stored with one sheet; band is what a frequency is checked against (the
// image's). Only the sheet changes: its channel's record, name and scan bit are to be stored.
std::optional<BiString> StoreSheetField(ChannelSheet &sheet, BandLimits band, int channel,
                                        Field field, std::string_view text);

// Copies channel's bytes (its record, name and, where the grid keeps one, scan bit) from one
// image of the grid's model to another.
void CopyChannelBytes(const GridModel &grid, std::span<const std::uint8_t> from,
                      std::span<std::uint8_t> to, int channel);

} // namespace norvik
