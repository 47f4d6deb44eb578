// SPDX-License-Identifier: GPL-3.0-or-later
// norvik's radio-wide values (NorvikSettings() in SettingsTable.h): the type bar, the Optional
// Features dialog and the Side Key dialog, in that order. The Optional Features dialog's controls
// can also be seen as one struct, as the dialog's tests see them; it is read from and stored
// through the same rows.
#pragma once

#include "image/SettingsBlock.h"
#include "model/SettingsTable.h"

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace norvik {

// What the Optional Features dialog's controls hold. A list position of -1 is a box with no
// selection; OK keeps the stored value for it (for the language box: the other bits of 0x812).
struct OptionalFeatures
{
    int timeoutSteps = 0;     // up-down position 0-40
    int squelch = -1;         // OptionList::Squelch
    int language = -1;        // OptionList::Language
    int voxSwitch = -1;       // OptionList::VoxSwitch
    int voxGain = 0;          // value stored, 0-9, also the list position (VoxGainFromText)
    int priorityChannel = -1; // OptionList::PriorityChannel
    int roger = -1;           // OptionList::Roger
    bool beep = false;
    bool batterySave = false;
    std::string groupId;
    std::string id;
    std::string callId;
    std::string killId;
    std::string checkId;
    std::string listenId;
    bool beginOfTx = false;
    bool endOfTx = false;
    int optSignal = -1;      // OptionList::OptSignal
    int repeatInvert = -1;   // OptionList::RepeatInvert
    int micGain = -1;        // OptionList::MicGain
    int receiveGain = -1;    // OptionList::ReceiveGain
    int modulationGain = -1; // OptionList::ModulationGain
    int outputGain = -1;     // OptionList::OutputGain
    int compander = -1;      // OptionList::Compander
    int preDeEmphasis = -1;  // OptionList::PreDeEmphasis
    int scrambler = -1;      // OptionList::Scrambler

    bool operator==(const OptionalFeatures &) const = default;

    std::string &idText(IdField field);
    const std::string &idText(IdField field) const;
};

// What every control shows when the dialog opens on this image.
OptionalFeatures DecodeOptionalFeatures(std::span<const std::uint8_t> image);

// Stores the controls as OK does. Writes 0x810 bits 5-4, 0x812, 0x813-0x819, 0x81A, 0x81B,
// 0x81F bit 1, the ID fields and 0xC60-0xC63, 0xC64 bits 1-0; never the side keys or 0x811.
// A position outside its list counts as no selection; a time-out outside 0-40 stores 0.
void EncodeOptionalFeatures(const OptionalFeatures &features, std::span<std::uint8_t> image);

// The Optional Features and Side Key values as (caption, shown value) in lang, as the two
// dialogs show them: entry texts, "OFF" or seconds, ID texts, side-key names; an empty box gives
// an empty value.
std::vector<std::pair<std::string, std::string>>
DescribeSettings(std::span<const std::uint8_t> image, Lang lang);

} // namespace norvik
