// SPDX-License-Identifier: GPL-3.0-or-later
// norvik-cli's own messages, in both languages. %1, %2, %3 stand for the values filled in by
// Fill (a path holding "%2" stays as it is).
#pragma once

#include "text/Fill.h"
#include "text/Language.h"

#include <string>
#include <string_view>

namespace norvik::cli {

// report
inline constexpr BiText kReportNotBuilt{
    "report is not available in this build (it needs Qt); use the desktop program's "
    "--print-to-pdf OUT.pdf FILE",
    "此版本没有 report 命令（需要 Qt）；请使用桌面程序的 --print-to-pdf 输出.pdf 文件"};
// %1 is the module and %2 the reason it could not be loaded.
inline constexpr BiText kReportModuleMissing{
    "report cannot be made: its module %1 could not be loaded (%2); install Norvik again",
    "无法生成报表：无法加载报表模块 %1（%2）；请重新安装 Norvik"};

// The limit of 128 is written out in both languages, here and in the two line count and order
// messages below, so a change to it must reach each of them.
inline constexpr BiText kTooManyLines{
    "%1 line %2: more than 128 channel lines; a table holds a header line and 128 channels, as "
    "dump writes it",
    "%1 第 %2 行：频道行超过 128 行；表格应有一行表头和 128 个频道，与 dump 的输出相同"};
// %3 is the number of fields found and %4 the number expected; swapping them would still read well
// but mislead.
inline constexpr BiText kFieldCount{
    "%1 line %2: %3 fields where %4 tab-separated fields are expected, as dump writes them",
    "%1 第 %2 行：有 %3 个字段，应为 %4 个以制表符分隔的字段，与 dump 的输出相同"};
// %3 is the channel that belongs on this line, not the one found there.
inline constexpr BiText kLineOrder{
    "%1 line %2: channel %3 expected; keep the channel lines in order 1 to 128",
    "%1 第 %2 行：此处应为频道 %3；请按 1 到 128 的顺序保留频道行"};
// Here %2 is a count of channel lines, not a line number as in the messages above.
inline constexpr BiText kTooFewLines{
    "%1 holds %2 channel lines; a table holds a header line and 128 channels, as dump writes it",
    "%1 只有 %2 个频道行；表格应有一行表头和 128 个频道，与 dump 的输出相同"};
inline constexpr BiText kCancelledRead{"cancelled: no file was written", "已取消：没有写入文件"};
// Unlike a cancelled read, which leaves no file, a cancelled write can leave old and new data
// mixed in the radio.
inline constexpr BiText kCancelledWrite{
    "cancelled: the radio's memory may be partly written; write it again",
    "已取消：对讲机的存储可能只写入了一部分；请重新写入"};
inline constexpr BiText kNotWritten{"not written", "未写入"};
inline constexpr BiText kBackupNotKept{
    "warning: the radio's memory was not kept in the backups folder: %1",
    "警告：对讲机的存储未保存到备份文件夹：%1"};
// %1 is where the memory was kept; in the next message, for when that failed too, %1 is the
// reason.
inline constexpr BiText kReadKept{
    "the memory read is kept as %1: copy it from there, or read again to another file",
    "读取的存储已保存为 %1：可从那里复制，或重新读取到另一个文件"};
inline constexpr BiText kReadLost{
    "the memory read could not be kept anywhere either (%1): free some space or fix the folder, "
    "then read again",
    "读取的存储也无法保存到其他位置（%1）：请释放空间或修正文件夹后重新读取"};
// %1 leaves out the retry now starting, so the last one shows 0.
inline constexpr BiText kRetrying{"retrying (%1 more after this)",
                                  "正在重试（之后还可重试 %1 次）"};

} // namespace norvik::cli
