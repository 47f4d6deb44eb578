// SPDX-License-Identifier: GPL-3.0-or-later
// The radio-wide options of the image: option bytes, the six ID fields and the audio levels, seen
// the way the Optional Features dialog sees them: their addresses, captions and list entries, the
// ID codec and the time-out's and Vox gain's texts. norvik's settings table
// (model/NorvikSettings.h) reads and stores each value with them; every decoder accepts any byte
// value.
//
//   0x810  bit 5 Begin of Tx, bit 4 End of Tx             (others kept)
//   0x811  not touched here (the grid store writes it)
//   0x812  bits 1-0 language code (3/2/0 = position 0/1/2, 1 opens as 0), bit 2 Battery Save,
//          bit 6 Beep, bit 7 manual list of the grid       (OK rewrites the byte whole)
//   0x813  squelch position 0-10       0x814  time-out, 15-s steps 0-40 (above 40 opens as 0)
//   0x815  Vox gain 0-9                0x816  bits 1-0 Opt Signal, bit 2 Vox Switch (set = 0)
//   0x817  always 4                    0x818  always 0
//   0x819  Roger position              0x81A  scrambler 0-8
//   0x81B  priority channel 1-128      0x81C  not used
//   0x81D  side keys (SideKey.h)       0x81F  bit 1 Repeat Invert (set = position 0)
//   0x820 Group ID (4 digits)  0x828 Call ID  0x830 ID  0x838 Check ID  0x840 Kill ID
//   0x848 Listen ID            8 bytes each, characters from the first byte, 0xFF after them
//   0xC60 MIC gain 0-7   0xC61 receive gain 0-7   0xC62 modulation 1-7   0xC63 output 1-7
//   0xC64  bit 0 compander, bit 1 Pre/De-emphasis          (others kept)
#pragma once

#include "image/RadioImage.h"
#include "image/SideKey.h"
#include "image/TypeBar.h"
#include "text/Language.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace norvik {

inline constexpr std::size_t kAddrTxFlags = 0x810;
inline constexpr std::size_t kAddrSquelch = 0x813;
inline constexpr std::size_t kAddrTimeout = 0x814;
inline constexpr std::size_t kAddrVoxGain = 0x815;
inline constexpr std::size_t kAddrVoxSignal = 0x816;
inline constexpr std::size_t kAddrFixed4 = 0x817;
inline constexpr std::size_t kAddrFixed0 = 0x818;
inline constexpr std::size_t kAddrRoger = 0x819;
inline constexpr std::size_t kAddrScrambler = 0x81A;
inline constexpr std::size_t kAddrPriority = 0x81B;
inline constexpr std::size_t kAddrRepeatInvert = 0x81F;
inline constexpr std::size_t kAddrIdFields = 0x820;
inline constexpr std::size_t kIdFieldSize = 8;
inline constexpr std::size_t kAddrMicGain = 0xC60;
inline constexpr std::size_t kAddrReceiveGain = 0xC61;
inline constexpr std::size_t kAddrModulationGain = 0xC62;
inline constexpr std::size_t kAddrOutputGain = 0xC63;
inline constexpr std::size_t kAddrAudioFlags = 0xC64;

inline constexpr int kTimeoutMaxSteps = 40;

// Captions of both dialogs. The English ones are the dialogs' own; the Chinese ones are ours.
namespace captions {
inline constexpr BiText kOptionalFeatures{"Optional Features", "可选功能"};
inline constexpr BiText kFunctionSet{"Function Set", "功能设置"};
inline constexpr BiText kTimeoutTimer{"Time-out Timer", "发射限时"};
inline constexpr BiText kSquelchLevel{"Squelch Level", "静噪等级"};
inline constexpr BiText kLanguageChoose{"Language Choose", "语言选择"};
inline constexpr BiText kVoxSwitch{"Vox Switch", "声控开关"};
inline constexpr BiText kVoxGainLevel{"Vox Gain Level", "声控增益等级"};
inline constexpr BiText kPriorityChannel{"Priority Channel", "优先信道"};
inline constexpr BiText kRoger{"Roger", "结束提示音"};
inline constexpr BiText kBeep{"Beep", "按键音"};
inline constexpr BiText kBatterySave{"Battery Save", "省电"};
inline constexpr BiText kIdGroup{" ID", " ID"};
inline constexpr BiText kGroupId{"Group ID", "组ID"};
inline constexpr BiText kId{"ID", "ID"};
inline constexpr BiText kCallId{"Call ID", "呼叫ID"};
inline constexpr BiText kKillId{"Kill ID", "遥毙ID"};
inline constexpr BiText kCheckId{"Check ID", "检查ID"};
inline constexpr BiText kListenId{"Listen ID", "监听ID"};
inline constexpr BiText kBeginOfTx{"Begin of Tx", "发射开始"};
inline constexpr BiText kEndOfTx{"End of Tx", "发射结束"};
inline constexpr BiText kFrequentModeOption{"Frequent Mode Option", "频率模式选项"};
inline constexpr BiText kOptSignal{"Opt Signal In Frequent Mode", "频率模式可选信令"};
inline constexpr BiText kRepeatInvert{"Repeat Invert", "中继信令反相"};
inline constexpr BiText kMicGain{"MIC Gain Level", "麦克风增益等级"};
inline constexpr BiText kReceiveGain{"Audio Recieve Gain Level", "接收音频增益等级"};
inline constexpr BiText kModulationGain{"Modulation Gain Level", "调制增益等级"};
inline constexpr BiText kOutputGain{"Audio Output Gain Level", "音频输出增益等级"};
inline constexpr BiText kCompander{"compander", "压扩"};
inline constexpr BiText kPreDeEmphasis{"Pre/De-emphasis", "预加重/去加重"};
inline constexpr BiText kScrambler{"Scrambler Activation", "扰频激活"};
inline constexpr BiText kOk{"OK", "确定"};
inline constexpr BiText kCancel{"Cancel", "取消"};
inline constexpr BiText kSideKey{"Side Key", "侧键"};
inline constexpr BiText kSideKey1{"Side Key1", "侧键1"};
inline constexpr BiText kSideKey2{"Side Key2", "侧键2"};
inline constexpr BiText kShortPress{"Short Press", "短按"};
inline constexpr BiText kLongPress{"Long Press", "长按"};
// How a check box's state reads where it is shown as text (the settings listing).
inline constexpr BiText kTicked{"On", "开"};
inline constexpr BiText kNotTicked{"Off", "关"};
} // namespace captions

// The lists of the Optional Features dialog.
enum class OptionList {
    Squelch,         // 11 entries, positions 0-10 (the box is sorted: entries sort in order)
    Language,        // positions 0/1/2 = language codes 3/2/0
    VoxSwitch,       // position 0 = on (bit set), 1 = off
    VoxGain,         // "Off", 1-9: position = stored value
    PriorityChannel, // 1-128: position = channel - 1
    Roger,           // position stored as it is
    OptSignal,       // positions 0-3
    RepeatInvert,    // position 0 = forward (bit set), 1 = reverse
    MicGain,         // 0-7
    ReceiveGain,     // 0-7
    ModulationGain,  // 1-7: position = level - 1
    OutputGain,      // 1-7: position = level - 1
    Compander,       // positions 0/1 = bit clear/set
    PreDeEmphasis,   // positions 0/1 = bit clear/set
    Scrambler,       // "Off", 1-8: position = stored value
};

// The entries of a list in lang, in position order.
std::vector<std::string> OptionListEntries(OptionList list, Lang lang);

// The position of a stored value in a list, or -1 when the list has no such position.
int OptionPositionOrNone(int position, OptionList list);

// The entry text at a position; the empty text (an empty box) for -1 or a position not in the list.
std::string OptionListText(OptionList list, int position, Lang lang);

// Selection by text as a combo box does it: the first entry that begins with text, ASCII letters
// compared without case; -1 when none does or text is empty.
int FindEntryByPrefix(const std::vector<std::string> &entries, std::string_view text);

// Time-out display: "OFF" for 0 steps, else the seconds (steps x 15) in decimal.
std::string TimeoutText(int steps);

// Up-down position for a stored time-out byte: values above 40 read as 0.
int TimeoutStepsFromByte(std::uint8_t value);

// The Vox gain OK stores for the text its box shows: the leading decimal number (after blanks and
// a sign; none gives 0, as for "Off"), and 5 when that number lies outside 0-9.
int VoxGainFromText(std::string_view text);

// The six ID fields, in address order.
enum class IdField { Group = 0, Call = 1, Id = 2, Check = 3, Kill = 4, Listen = 5 };

inline constexpr std::size_t IdFieldAddress(IdField field)
{
    return kAddrIdFields + kIdFieldSize * static_cast<std::size_t>(field);
}

// Longest text a field's box takes: 4 for the Group ID, 8 for the others.
int IdFieldMaxLength(IdField field);

// Text of a field: digits and letters (lower case read as upper case) in order, any other byte
// skipped without ending the text. The Group ID reads digits from its first four bytes only.
std::string DecodeIdField(std::span<const std::uint8_t> image, IdField field);

// Stores a text (UTF-8, one byte per character up to the box's length) into its eight bytes:
// letters as upper case, digits as they are, anything else as '0', 0xFF after the text. The
// Group ID stores letters as '0' too, and a four-character Group ID never starts above '1'.
void EncodeIdField(std::string_view text, IdField field, std::span<std::uint8_t> image);

} // namespace norvik
