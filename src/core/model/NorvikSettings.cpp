// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/NorvikSettings.h"

#include "image/SideKey.h"
#include "image/TypeBar.h"
#include "text/Fill.h"

#include <array>

namespace norvik {

namespace {

namespace cap = captions;

BiString Both(const BiText &text)
{
    return {text.en, text.zh};
}

// Puts the group before the item because both side keys use the same press captions, which alone
// would not tell their rows apart.
BiString Joined(const BiText &group, const BiText &item)
{
    return {std::string(group.en) + " " + item.en, std::string(group.zh) + " " + item.zh};
}

// Reads of a short image give 0. The stores in the rows below index the image directly, so they
// need an image that reaches their address.
std::uint8_t At(ConstImage image, std::size_t address)
{
    return address < image.size() ? image[address] : 0;
}

// A list of the Optional Features dialog kept in one byte: position = the byte's value through
// toPosition, stored back through toByte when the position is one of the list's.
SettingRow ByteList(const char *key, const BiText &caption, OptionList list, std::size_t address,
                    int (*toPosition)(int byte), int (*toByte)(int position))
{
    SettingRow row;
    row.key = key;
    row.caption = Both(caption);
    row.kind = SettingKind::List;
    row.bits = {{address}};
    row.entries = [list](Lang lang) { return OptionListEntries(list, lang); };
    // The lambdas live on in the table after this function returns, so they copy the address, the
    // list and the conversion functions; captures by reference would dangle.
    row.value = [=](ConstImage image) {
        return OptionPositionOrNone(toPosition(At(image, address)), list);
    };
    row.storeValue = [=](int position, Image image) {
        // A position the list doesn't accept leaves the byte as it was.
        if (OptionPositionOrNone(position, list) >= 0)
            image[address] = static_cast<std::uint8_t>(toByte(position));
    };
    return row;
}

int Same(int value)
{
    return value;
}

// Pairs with PlusOne for bytes that count from 1: byte 1 is position 0, and position 0 is stored
// as 1 again. Byte 0 becomes -1. Pass the two together, or a stored position reads back shifted.
int MinusOne(int value)
{
    return value - 1;
}

int PlusOne(int value)
{
    return value + 1;
}

// A list of two entries kept in one bit: position 0 when the bit is set, or when it is clear
// (setMeansFirst false, as compander's and Pre/De-emphasis' positions are the bit itself).
SettingRow BitList(const char *key, const BiText &caption, OptionList list, std::size_t address,
                   std::uint8_t mask, bool setMeansFirst)
{
    SettingRow row;
    row.key = key;
    row.caption = Both(caption);
    row.kind = SettingKind::List;
    row.bits = {{address, mask}};
    row.entries = [list](Lang lang) { return OptionListEntries(list, lang); };
    row.value = [=](ConstImage image) {
        const bool set = (At(image, address) & mask) != 0;
        // With setMeansFirst true a set bit gives 0 and a clear bit 1; with it false a set bit
        // gives 1 and a clear bit 0.
        return set == setMeansFirst ? 0 : 1;
    };
    row.storeValue = [=](int position, Image image) {
        // The inverse of the value above: position 1 with setMeansFirst false compares false with
        // false, which is true, so the bit is set. A position outside the list changes nothing.
        if (OptionPositionOrNone(position, list) >= 0)
            SetBits(image[address], mask, (position == 0) == setMeansFirst);
    };
    return row;
}

SettingRow Check(const char *key, const BiText &caption, std::size_t address, std::uint8_t mask)
{
    SettingRow row;
    row.key = key;
    row.caption = Both(caption);
    row.kind = SettingKind::Check;
    row.bits = {{address, mask}};
    row.value = [=](ConstImage image) { return (At(image, address) & mask) ? 1 : 0; };
    // Anything but 1 clears the bit, and the byte's other bits stay, which matters because several
    // rows share these bytes.
    row.storeValue = [=](int ticked, Image image) { SetBits(image[address], mask, ticked == 1); };
    return row;
}

// %1 is the caption, %2 the text as typed and %3 the longest length allowed.
constexpr BiText kNotId{"%1: \"%2\" is not an ID: at most %3 digits and letters.",
                        "%1：“%2”不是有效的 ID：最多 %3 个数字或字母。"};
// Has its limit of 4 written out, so there is no %3 here.
constexpr BiText kNotGroupId{
    "%1: \"%2\" is not a group ID: at most 4 digits, from 0000 to 1999 when there are four.",
    "%1：“%2”不是有效的组 ID：最多 4 位数字，四位时在 0000 到 1999 之间。"};

SettingRow Id(const char *key, const BiText &caption, IdField field)
{
    SettingRow row;
    row.key = key;
    row.caption = Both(caption);
    row.kind = SettingKind::Id;
    row.bits = {{IdFieldAddress(field), 0xFF, kIdFieldSize}};
    // For an ID row, high holds the greatest number of characters, not a greatest value.
    row.high = IdFieldMaxLength(field);
    row.text = [field](ConstImage image) { return DecodeIdField(image, field); };
    row.storeText = [field](std::string_view text, Image image) {
        EncodeIdField(text, field, image);
    };
    // As the radio keeps an ID: digits and letters (the group ID digits only), upper case.
    row.check = [field, caption = row.caption](std::string_view typed) {
        // The group ID has the narrower rules: no letters, and a limit on its first digit when it
        // is full.
        const bool group = field == IdField::Group;
        std::string text;
        // From here on ok can only turn false. An empty text passes each of the tests and is
        // returned without a refusal.
        bool ok = static_cast<int>(typed.size()) <= IdFieldMaxLength(field);
        for (char c : typed) {
            // Plain ASCII arithmetic, so the result doesn't depend on the locale: "ab1" becomes
            // "AB1".
            const char up = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            ok = ok && ((up >= '0' && up <= '9') || (!group && up >= 'A' && up <= 'Z'));
            // Refused characters are copied as well, so the caller gets the whole text back
            // together with the refusal.
            text += up;
        }
        // Only a full four digits are bounded: "1999" passes and "2000" is refused, while "999"
        // passes. The size test comes first, so text[0] exists when it is read.
        ok = ok && !(group && text.size() == 4 && text[0] > '1');
        std::optional<BiString> refusal;
        if (!ok) {
            const std::string t(typed);
            const BiText &format = group ? kNotGroupId : kNotId;
            const std::string length = std::to_string(IdFieldMaxLength(field));
            refusal = BiString{Fill(format.en, caption.en, t, length),
                               Fill(format.zh, caption.zh, t, length)};
        }
        return std::pair{text, refusal};
    };
    return row;
}

SettingRow SideKey(const char *key, const BiText &group, const BiText &press, SideKeyBox box)
{
    SettingRow row;
    row.key = key;
    row.caption = Joined(group, press);
    row.kind = SettingKind::List;
    row.editor = SettingEditor::SideKey;
    // Each key has one byte for both of its presses.
    const std::size_t address =
        box == SideKeyBox::Key1Short || box == SideKeyBox::Key1Long ? kAddrSideKey1 : kAddrSideKey2;
    // The short press sits in the high four bits and the long press in the low four, so the two
    // rows of a key share an address but have masks that don't overlap.
    const bool high = box == SideKeyBox::Key1Short || box == SideKeyBox::Key2Short;
    row.bits = {{address, static_cast<std::uint8_t>(high ? 0xF0 : 0x0F)}};
    row.entries = [box](Lang lang) { return SideKeyBoxEntries(box, lang); };
    // The row deals in list positions while the image deals in key codes: reading turns the opened
    // code into a position, and storing looks the position up in SideKeyBoxCodes.
    row.value = [box](ConstImage image) {
        return SideKeyBoxPosition(box, OpenedSideKey(box, image));
    };
    row.storeValue = [box](int position, Image image) {
        const std::vector<int> &codes = SideKeyBoxCodes(box);
        // Tested before the lookup, as a position of -1 or one past the last code would index
        // outside the vector. Such a position is passed on as code -1.
        const bool offered = position >= 0 && position < static_cast<int>(codes.size());
        StoreSideKey(box, offered ? codes[static_cast<std::size_t>(position)] : -1, image);
    };
    return row;
}

// --- the type bar -------------------------------------------------------------------------------

constexpr BiText kTypeCaption{"Type", "机型"};
constexpr BiText kBandCaption{"Band (MHz)", "频段 (MHz)"};
constexpr BiText kManualCaption{"Manul Setting", "手动设置"};
constexpr BiText kManualReport{"Manual setting", "手动设置"};
constexpr BiText kNotBand{"%1: \"%2\" is not a band: two whole numbers of MHz from 0 to 999, such "
                          "as 400 – 480.",
                          "%1：“%2”不是有效的频段：两个 0 到 999 之间的整数（兆赫），例如 "
                          "400 – 480。"};
// An en dash with a space on each side. ParseBand looks for that dash and trims the spaces, so
// text from BandText can be typed back in.
constexpr char kBandDash[] = " – ";

std::string BandText(BandLimits band)
{
    return std::to_string(band.low) + kBandDash + std::to_string(band.high);
}

// "400 – 480", "400-480", "400 - 480": two whole numbers of at most three digits.
std::optional<BandLimits> ParseBand(std::string_view text)
{
    auto number = [](std::string_view part) -> std::optional<int> {
        while (!part.empty() && part.front() == ' ')
            part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ')
            part.remove_suffix(1);
        // Runs after the trimming, so a part of spaces alone counts as empty. A sign or an inner
        // space is refused, as in "4 80", and three digits keep the sum below at 999 or less.
        if (part.empty() || part.size() > 3 ||
            part.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        int n = 0;
        for (char c : part)
            n = n * 10 + (c - '0');
        return n;
    };
    // The en dash is tried first and the hyphen second. "400-480" has no en dash, so the second
    // pass splits it at index 3 into 400 and 480.
    for (std::string_view dash : {std::string_view("–"), std::string_view("-")}) {
        const std::size_t at = text.find(dash);
        if (at == std::string_view::npos)
            continue;
        const auto low = number(text.substr(0, at));
        // Skips the dash by its size in bytes, because the en dash takes three in UTF-8 and the
        // hyphen one. Further dashes stay in this part and make number() refuse it: "400-480-500"
        // leaves "480-500".
        const auto high = number(text.substr(at + dash.size()));
        if (low && high)
            return BandLimits{*low, *high};
    }
    return std::nullopt;
}

// These rows use the functions of TypeBar.h as they are, so the dialog, the report and the grid
// store share one reading of each byte. The type and manual functions check the image's length
// themselves.
std::vector<SettingRow> TypeBarRows()
{
    SettingRow type;
    type.key = "type";
    type.caption = Both(kTypeCaption);
    type.kind = SettingKind::List;
    type.editor = SettingEditor::TypeBar;
    type.bits = {{kAddrTypeCode}};
    type.entries = TypeEntries;
    type.value = TypeIndexFromImage;
    type.storeValue = StoreTypeIndex;

    SettingRow band;
    band.key = "band";
    band.caption = Both(kBandCaption);
    band.kind = SettingKind::Band;
    band.editor = SettingEditor::TypeBar;
    band.bits = {{kAddrBandLimits, 0xFF, 3}};
    band.text = [](ConstImage image) { return BandText(BandFromImage(image)); };
    band.storeText = [](std::string_view text, Image image) {
        // Text that doesn't parse leaves the stored band alone.
        if (const auto limits = ParseBand(text))
            StoreBand(*limits, image);
    };
    band.check = [caption = band.caption](std::string_view typed) {
        const auto limits = ParseBand(typed);
        std::optional<BiString> refusal;
        if (!limits) {
            const std::string t(typed);
            refusal = BiString{Fill(kNotBand.en, caption.en, t), Fill(kNotBand.zh, caption.zh, t)};
        }
        // Accepted text comes back in one form, so "400-480" returns as "400 – 480"; refused text
        // comes back empty.
        return std::pair{limits ? BandText(*limits) : std::string(), refusal};
    };

    SettingRow manual;
    manual.key = "manul_setting";
    manual.caption = Both(kManualCaption);
    // The report has a caption of its own, "Manual setting"; the key and the dialog's caption keep
    // the spelling "Manul".
    manual.report = Both(kManualReport);
    manual.kind = SettingKind::List;
    manual.editor = SettingEditor::TypeBar;
    // Bit 7 of the byte that also holds the language, beep and battery save rows, so its store
    // must leave the other bits alone.
    manual.bits = {{kAddrManualLanguage, 0x80}};
    manual.entries = ManualEntries;
    manual.value = ManualIndexFromImage;
    manual.storeValue = StoreManualIndex;
    return {type, band, manual};
}

// --- Optional Features --------------------------------------------------------------------------

// Language Choose position of each code in bits 1-0; code 1 has no entry and opens as 0.
constexpr std::array<int, 4> kLanguagePositionOfCode = {2, 0, 1, 0};
// The way back from a position: 0, 1 and 2 store codes 3, 2 and 0. Code 1 is not stored from here,
// and an image that holds it stores 3 if position 0 is kept.
constexpr std::array<std::uint8_t, 3> kLanguageCodeOfPosition = {3, 2, 0};

// The order of these rows is also the order in which the table lists them. It matters where rows
// share a byte and one of them writes it whole, as the language row does.
std::vector<SettingRow> OptionalFeaturesRows()
{
    std::vector<SettingRow> rows;

    SettingRow timeout;
    timeout.key = "time_out_timer";
    timeout.caption = Both(cap::kTimeoutTimer);
    timeout.kind = SettingKind::Steps;
    timeout.bits = {{kAddrTimeout}};
    timeout.value = [](ConstImage image) { return TimeoutStepsFromByte(At(image, kAddrTimeout)); };
    timeout.storeValue = [](int steps, Image image) {
        // Steps below 0 or above kTimeoutMaxSteps are stored as 0 instead of being cut to the
        // nearest limit.
        image[kAddrTimeout] =
            static_cast<std::uint8_t>(steps >= 0 && steps <= kTimeoutMaxSteps ? steps : 0);
    };
    rows.push_back(timeout);

    // A squelch byte above 10 opens as position 0.
    rows.push_back(ByteList(
        "squelch_level", cap::kSquelchLevel, OptionList::Squelch, kAddrSquelch,
        [](int b) { return b <= 10 ? b : 0; }, Same));

    // The whole shared byte, so bit 7 (the type bar's Manul Setting) is 0 until the grid is
    // stored; with no selection the byte keeps its bits.
    SettingRow language;
    language.key = "language_choose";
    language.caption = Both(cap::kLanguageChoose);
    language.kind = SettingKind::List;
    language.bits = {{kAddrManualLanguage, 0x03}};
    language.entries = [](Lang lang) { return OptionListEntries(OptionList::Language, lang); };
    language.value = [](ConstImage image) {
        return kLanguagePositionOfCode[At(image, kAddrManualLanguage) & 0x03];
    };
    language.storeValue = [](int position, Image image) {
        // Checked before the array is indexed: a position of -1 would read outside
        // kLanguageCodeOfPosition.
        if (OptionPositionOrNone(position, OptionList::Language) >= 0)
            image[kAddrManualLanguage] =
                kLanguageCodeOfPosition[static_cast<std::size_t>(position)];
    };
    rows.push_back(language);

    rows.push_back(
        BitList("vox_switch", cap::kVoxSwitch, OptionList::VoxSwitch, kAddrVoxSignal, 0x04, true));

    // The box is searched for the value's text; "10" and above match no entry and open as 4.
    // OK stores the leading number of what the box shows (VoxGainFromText), 5 outside 0-9.
    SettingRow voxGain;
    voxGain.key = "vox_gain_level";
    voxGain.caption = Both(cap::kVoxGainLevel);
    voxGain.kind = SettingKind::List;
    voxGain.bits = {{kAddrVoxGain}};
    voxGain.entries = [](Lang lang) { return OptionListEntries(OptionList::VoxGain, lang); };
    voxGain.value = [](ConstImage image) {
        const int b = At(image, kAddrVoxGain);
        // A byte of 12 opens as 4, and storing that 4 unchanged replaces the 12.
        return b <= 9 ? b : 4;
    };
    voxGain.storeValue = [](int value, Image image) {
        image[kAddrVoxGain] = static_cast<std::uint8_t>(value < 0 || value > 9 ? 5 : value);
    };
    rows.push_back(voxGain);

    // Kept from 1 up: byte 1 opens as the first entry, and byte 0 becomes -1 before the list
    // check.
    rows.push_back(ByteList("priority_channel", cap::kPriorityChannel, OptionList::PriorityChannel,
                            kAddrPriority, MinusOne, PlusOne));
    rows.push_back(ByteList("roger", cap::kRoger, OptionList::Roger, kAddrRoger, Same, Same));
    // This row and battery_save must stay after language_choose. Its store writes the whole byte
    // as 3, 2 or 0, which clears bits 0x40 and 0x04; a store in table order then sets them again
    // from these two rows.
    rows.push_back(Check("beep", cap::kBeep, kAddrManualLanguage, 0x40));
    rows.push_back(Check("battery_save", cap::kBatterySave, kAddrManualLanguage, 0x04));
    rows.push_back(Id("group_id", cap::kGroupId, IdField::Group));
    rows.push_back(Id("id", cap::kId, IdField::Id));
    rows.push_back(Id("call_id", cap::kCallId, IdField::Call));
    rows.push_back(Id("kill_id", cap::kKillId, IdField::Kill));
    rows.push_back(Id("check_id", cap::kCheckId, IdField::Check));
    rows.push_back(Id("listen_id", cap::kListenId, IdField::Listen));
    rows.push_back(Check("begin_of_tx", cap::kBeginOfTx, kAddrTxFlags, 0x20));
    rows.push_back(Check("end_of_tx", cap::kEndOfTx, kAddrTxFlags, 0x10));

    SettingRow optSignal;
    optSignal.key = "opt_signal_in_frequent_mode";
    optSignal.caption = Both(cap::kOptSignal);
    optSignal.kind = SettingKind::List;
    optSignal.bits = {{kAddrVoxSignal, 0x03}};
    optSignal.entries = [](Lang lang) { return OptionListEntries(OptionList::OptSignal, lang); };
    optSignal.value = [](ConstImage image) { return At(image, kAddrVoxSignal) & 0x03; };
    optSignal.storeValue = [](int position, Image image) {
        // The position is the two low bits themselves, so it needs no shift. Clearing them first
        // keeps the VOX switch in bit 0x04: byte 0x07 with position 1 gives 0x04 | 0x01 = 0x05.
        if (OptionPositionOrNone(position, OptionList::OptSignal) >= 0)
            image[kAddrVoxSignal] =
                static_cast<std::uint8_t>((image[kAddrVoxSignal] & ~0x03) | position);
    };
    rows.push_back(optSignal);

    rows.push_back(BitList("repeat_invert", cap::kRepeatInvert, OptionList::RepeatInvert,
                           kAddrRepeatInvert, 0x02, true));
    rows.push_back(
        ByteList("mic_gain_level", cap::kMicGain, OptionList::MicGain, kAddrMicGain, Same, Same));
    rows.push_back(ByteList("audio_recieve_gain_level", cap::kReceiveGain, OptionList::ReceiveGain,
                            kAddrReceiveGain, Same, Same));
    rows.push_back(ByteList("modulation_gain_level", cap::kModulationGain,
                            OptionList::ModulationGain, kAddrModulationGain, MinusOne, PlusOne));
    rows.push_back(ByteList("audio_output_gain_level", cap::kOutputGain, OptionList::OutputGain,
                            kAddrOutputGain, MinusOne, PlusOne));
    rows.push_back(
        BitList("compander", cap::kCompander, OptionList::Compander, kAddrAudioFlags, 0x01, false));
    // Shares its byte with compander under a different mask, so these two can be stored in either
    // order.
    rows.push_back(BitList("pre_de_emphasis", cap::kPreDeEmphasis, OptionList::PreDeEmphasis,
                           kAddrAudioFlags, 0x02, false));
    rows.push_back(ByteList("scrambler_activation", cap::kScrambler, OptionList::Scrambler,
                            kAddrScrambler, Same, Same));
    return rows;
}

SettingsTable MakeNorvikSettings()
{
    SettingsTable table;
    table.rows = TypeBarRows();
    // The temporary vector lives until the loop ends, so its rows can be moved out one at a time.
    for (SettingRow &row : OptionalFeaturesRows())
        table.rows.push_back(std::move(row));
    table.rows.push_back(
        SideKey("side_key_1_short_press", cap::kSideKey1, cap::kShortPress, SideKeyBox::Key1Short));
    table.rows.push_back(
        SideKey("side_key_1_long_press", cap::kSideKey1, cap::kLongPress, SideKeyBox::Key1Long));
    table.rows.push_back(
        SideKey("side_key_2_short_press", cap::kSideKey2, cap::kShortPress, SideKeyBox::Key2Short));
    table.rows.push_back(
        SideKey("side_key_2_long_press", cap::kSideKey2, cap::kLongPress, SideKeyBox::Key2Long));
    // Two bytes that no row shows, each given as editor, address and value: 4 for the first and 0
    // for the second.
    table.fixedBytes = {{SettingEditor::OptionalFeatures, kAddrFixed4, 4},
                        {SettingEditor::OptionalFeatures, kAddrFixed0, 0}};
    return table;
}

// The struct's members by the key of their row.
struct IntMember
{
    const char *key;
    int OptionalFeatures::*member;
};
// The keys must match the rows' keys letter for letter, odd spellings such as
// "audio_recieve_gain_level" included. Decoding looks the row up by this key, and encoding gives
// -1 for a row whose key is found in none of the lists.
constexpr IntMember kIntMembers[] = {
    {"time_out_timer", &OptionalFeatures::timeoutSteps},
    {"squelch_level", &OptionalFeatures::squelch},
    {"language_choose", &OptionalFeatures::language},
    {"vox_switch", &OptionalFeatures::voxSwitch},
    {"vox_gain_level", &OptionalFeatures::voxGain},
    {"priority_channel", &OptionalFeatures::priorityChannel},
    {"roger", &OptionalFeatures::roger},
    {"opt_signal_in_frequent_mode", &OptionalFeatures::optSignal},
    {"repeat_invert", &OptionalFeatures::repeatInvert},
    {"mic_gain_level", &OptionalFeatures::micGain},
    {"audio_recieve_gain_level", &OptionalFeatures::receiveGain},
    {"modulation_gain_level", &OptionalFeatures::modulationGain},
    {"audio_output_gain_level", &OptionalFeatures::outputGain},
    {"compander", &OptionalFeatures::compander},
    {"pre_de_emphasis", &OptionalFeatures::preDeEmphasis},
    {"scrambler_activation", &OptionalFeatures::scrambler},
};
// Apart from IntMember because a pointer to a bool member is a different type from a pointer to an
// int member.
struct BoolMember
{
    const char *key;
    bool OptionalFeatures::*member;
};
constexpr BoolMember kBoolMembers[] = {
    {"beep", &OptionalFeatures::beep},
    {"battery_save", &OptionalFeatures::batterySave},
    {"begin_of_tx", &OptionalFeatures::beginOfTx},
    {"end_of_tx", &OptionalFeatures::endOfTx},
};
// Names the field by its IdField, and idText() turns that into the member for reading and writing
// alike.
struct TextMember
{
    const char *key;
    IdField field;
};
constexpr TextMember kTextMembers[] = {
    {"group_id", IdField::Group}, {"id", IdField::Id},          {"call_id", IdField::Call},
    {"kill_id", IdField::Kill},   {"check_id", IdField::Check}, {"listen_id", IdField::Listen},
};

} // namespace

const SettingsTable &NorvikSettings()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const SettingsTable table = MakeNorvikSettings();
    return table;
}

std::string &OptionalFeatures::idText(IdField field)
{
    // Lets the const overload do the choosing, so the switch exists once. Casting the const away
    // is allowed because this object is not const here.
    return const_cast<std::string &>(std::as_const(*this).idText(field));
}

const std::string &OptionalFeatures::idText(IdField field) const
{
    switch (field) {
    case IdField::Group:
        return groupId;
    case IdField::Call:
        return callId;
    case IdField::Id:
        return id;
    case IdField::Check:
        return checkId;
    case IdField::Kill:
        return killId;
    case IdField::Listen:
        return listenId;
    }
    // Reached only for a value that matches no case; it gives the function a string to refer to.
    return id;
}

// Reads each member through its row, so the struct holds what the dialog would show, not the raw
// bytes: a squelch byte of 11 arrives as 0. The type bar and the side keys have no member here.
OptionalFeatures DecodeOptionalFeatures(std::span<const std::uint8_t> image)
{
    const SettingsTable &table = NorvikSettings();
    OptionalFeatures f;
    for (const IntMember &m : kIntMembers)
        f.*m.member = table.row(m.key).value(image);
    // The Check rows return 1 or 0, which this turns into a bool.
    for (const BoolMember &m : kBoolMembers)
        f.*m.member = table.row(m.key).value(image) == 1;
    for (const TextMember &m : kTextMembers)
        f.idText(m.field) = table.row(m.key).text(image);
    return f;
}

// The reverse of DecodeOptionalFeatures, but driven by the table: StoreEditorRows is given one
// function for a row's number and one for its text, and both find the member by the row's key.
void EncodeOptionalFeatures(const OptionalFeatures &f, std::span<std::uint8_t> image)
{
    StoreEditorRows(
        NorvikSettings(), SettingEditor::OptionalFeatures,
        [&f](const SettingRow &row) {
            for (const IntMember &m : kIntMembers) {
                // The string_view makes this compare the characters of the keys and not the
                // addresses of two strings.
                if (std::string_view(row.key) == m.key)
                    return f.*m.member;
            }
            for (const BoolMember &m : kBoolMembers) {
                // Written out as 1 or 0 because all returns of this lambda must have the same
                // type, int.
                if (std::string_view(row.key) == m.key)
                    return f.*m.member ? 1 : 0;
            }
            // No member goes with this key. For the list rows -1 is no selection, which their
            // stores don't take as a position.
            return -1;
        },
        [&f](const SettingRow &row) {
            for (const TextMember &m : kTextMembers) {
                if (std::string_view(row.key) == m.key)
                    return f.idText(m.field);
            }
            // An empty text for a row that is not one of the IDs. Returning a std::string matches
            // the copy that idText() gives above.
            return std::string();
        },
        image);
}

std::vector<std::pair<std::string, std::string>>
DescribeSettings(std::span<const std::uint8_t> image, Lang lang)
{
    std::vector<std::pair<std::string, std::string>> lines;
    for (const SettingRow &row : NorvikSettings().rows) {
        // Leaves out the type bar's three rows; the side key rows stay in. The lines follow the
        // table's order and use the dialog's caption, not the report's.
        if (row.editor != SettingEditor::TypeBar)
            lines.emplace_back(row.caption.pick(lang), SettingText(row, image, lang));
    }
    return lines;
}

} // namespace norvik
