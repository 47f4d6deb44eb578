// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of verifying, backing up, comparing and programming several radios, in both
// languages. %1 to %4 stand for the values Fill puts in.
#pragma once

#include "text/Fill.h"
#include "text/Language.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace norvik::safety_text {

inline constexpr BiText kNoDifferences{"no differences", "没有差异"};
// Filled with 5, X, 1 and 2 this reads "channel 5: X 1 -> 2"; both languages use the placeholders
// in the same order.
inline constexpr BiText kChannelDifference{"channel %1: %2 %3 -> %4", "频道 %1：%2 %3 -> %4"};
inline constexpr BiText kOptionDifference{"option: %1 %2 -> %3", "选项：%1 %2 -> %3"};
inline constexpr BiText kEmptyValue{"(empty)", "（空）"};
// %1 names a place, since the sentence reads on around it. This is for a read-back that finished
// and differed, unlike kVerifyReadFailed.
inline constexpr BiText kVerifyFailed{
    "verify failed: the radio holds other bytes than were written at %1; write it again, and "
    "if the difference stays, have the radio checked",
    "校验失败：对讲机在%1存储的字节与写入的不同；请重新写入，若仍有差异，请检修对讲机"};
inline constexpr BiText kChannelArea{"channel %1 (%2)", "频道 %1（%2）"};
inline constexpr BiText kOptionArea{"options (%1)", "选项（%1）"};
// The full-width comma takes no space after it, so a joined list must use the separator of the
// same language as its items.
inline constexpr BiText kListSeparator{", ", "，"};
inline constexpr BiText kItemSeparator{"; ", "；"};
// The values go in as file, model, file, model.
inline constexpr BiText kModelsDiffer{
    "%1 is a %2 file and %3 a %4 file; only files of one radio model can be compared",
    "%1 是 %2 文件，%3 是 %4 文件；只能比较同一机型的文件"};
// True only before the first byte is written, which holds because the write waits for a good
// backup.
inline constexpr BiText kBackupReadFailed{"backup read failed, the radio was not written: %1",
                                          "备份读取失败，未写入对讲机：%1"};
// The read itself succeeded here; ProgramPlan::keepBackup reports such a failure by returning an
// error text.
inline constexpr BiText kBackupNotKept{
    "the backup could not be kept, the radio was not written: %1",
    "无法保存备份，未写入对讲机：%1"};
// Nothing was compared in this case, so the written bytes may still be right.
inline constexpr BiText kVerifyReadFailed{
    "written, but the check read failed, so the write is not verified: %1",
    "已写入，但校验读取失败，写入未经校验：%1"};
// Cancel during the check read: the user stopped it, the radio itself is fine and written.
inline constexpr BiText kVerifyCancelled{
    "you stopped the check read: the radio was written, but the write is not verified",
    "您停止了校验读取：对讲机已写入，但写入未经校验"};
// For a stop once writing may have begun; before that, kCancelledUnwritten applies.
inline constexpr BiText kCancelled{"cancelled: the radio's memory may be partly written; write "
                                   "it again",
                                   "已取消：对讲机的存储可能只写入了一部分；请重新写入"};
inline constexpr BiText kCancelledUnwritten{"cancelled before writing: the radio is unchanged",
                                            "写入前已取消：对讲机未改变"};
// Wraps a finished message: "timeout" becomes "timeout (the radio is partly written; write it
// again)".
inline constexpr BiText kPartWritten{"%1 (the radio is partly written; write it again)",
                                     "%1（对讲机只写入了一部分；请重新写入）"};

// Stage names of the live status line.
inline constexpr BiText kStageWaiting{"waiting", "等待中"};
// The stage texts follow the order of ProgramStage, one per enumerator, so a new stage needs its
// own text.
inline constexpr BiText kStageBackup{"backing up", "正在备份"};
inline constexpr BiText kStageWrite{"writing", "正在写入"};
inline constexpr BiText kStageVerify{"verifying", "正在校验"};
inline constexpr BiText kStageRead{"reading", "正在读取"};
inline constexpr BiText kStageOk{"ok", "成功"};
inline constexpr BiText kStageFailed{"failed", "失败"};
inline constexpr BiText kStageCancelled{"cancelled", "已取消"};

} // namespace norvik::safety_text
