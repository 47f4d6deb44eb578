// SPDX-License-Identifier: GPL-3.0-or-later
// What a memory transfer needs from the program that runs it: the progress display, the cancel
// flag, and message boxes answered by the user. The transfer calls these from the thread it runs
// on; a desktop host forwards them to its user-interface thread and blocks in showMessage until
// the user has answered. Also the texts the transfer shows, in both languages.
#pragma once

#include "text/Language.h"

#include <string>

namespace norvik {

// Every box a transfer can show; hosts and tests tell them apart without comparing texts.
enum class MessageId {
    PortOpenFailed,
    SynchronizationError,
    ModelMismatch,
    EarlierVersion,
    SendOrderError,
    CommunicationError,
    NotEnoughBytes,
    ReadAckError,
    ProgramInterrupt,
    VersionMismatch, // norvik-nav, writing: the radio's version differs from the image's
    NotIdentified,   // norvik-nav, writing: no byte of the identification came: nothing to judge
    // The direct entry command (DirectEntry.h).
    EntryNotSendable,    // the entry has no receive frequency of 67-521 MHz: nothing is sent
    DirectEntryFailed,   // a step went unanswered: Retry or Cancel
    DirectEntryLineLost, // the line failed (unplugged, removed): no Retry on it
    DirectEntrySent,     // done
};

enum class MessageButtons { Ok, RetryCancel, OkCancel };
enum class MessageAnswer { Ok, Retry, Cancel };
// An application box carries the program's title; a view box belongs to the main window.
enum class MessageKind { Application, View };

struct TransferMessage
{
    MessageId id;
    MessageKind kind;
    MessageButtons buttons;
    std::string text; // in the host's language
    // The same text in the other language, where it holds values that the plain text of its id
    // lacks; empty when MessageText(id, other language) says the same.
    std::string otherText{};
};

class TransferHost
{
public:
    virtual ~TransferHost() = default;

    // The language of every box text; status texts are English in both languages.
    virtual Lang language() const = 0;
    virtual void setStatusText(const std::string &text) = 0;
    virtual void setProgressRange(int maximum) = 0; // the minimum is always 0
    virtual void setProgressPosition(int position) = 0;
    // Polled at every pump point; must be safe to call from the transfer's thread.
    virtual bool cancelRequested() = 0;
    // Shows the box and returns the button the user chose (Ok for an Ok-only box).
    virtual MessageAnswer showMessage(const TransferMessage &message) = 0;
};

namespace transfer_text {

// Status texts (English only, like the original's).
inline constexpr const char *kDetecting = "Now are detecting Communication Port,Please wait...";
inline constexpr const char *kWaiting = "Waiting the response from radio....";
inline constexpr const char *kNotStart = "Not start...";

// Box texts. The odd blanks and the full-width punctuation are the radio software's own.
inline constexpr BiText kPortOpenFailed{
    "Could not Open the Port,Please check whether the Port are occupied or the device are ok",
    "无法打开串口，请检查该设备是否正常，或是否被占用"};
inline constexpr BiText kSynchronizationError{"Synchronization Error", "同步过程出错"};
inline constexpr BiText kModelMismatch{"Radio model does not match", "对讲机机型不匹配"};
inline constexpr BiText kEarlierVersion{"Radio is an earlier version, Some features do not work",
                                        "版本不对，某些功能不起作用"};
inline constexpr BiText kSendOrderError{" Error in the Send Order", " 发送数据错误"};
inline constexpr BiText kCommunicationError{
    "Communication Error，Please check all the connections and the radio power",
    "通讯错误，请检查连接线是否接触良好或对讲机电源是否开启"};
inline constexpr BiText kNotEnoughBytes{"not received enough  byte", "未收到足够字节"};
inline constexpr BiText kReadAckError{"Error had happen,please try again", "接收出错中断，请重试"};
inline constexpr BiText kProgramInterrupt{
    " Program Interrupt，Please reset the radio and try again", " 接收出错中断，请重试"};
// %1 is the radio's firmware version, %2 the version the data is made for.
inline constexpr BiText kVersionMismatch{
    "The radio's firmware version is %1, but this data is made for firmware version %2. Write "
    "anyway?",
    "对讲机的固件版本为 %1，但此数据适用于固件版本 %2。是否继续写入？"};
inline constexpr BiText kNotIdentified{
    "The radio did not identify itself, so its firmware version is unknown and nothing was "
    "written. Check that the radio is switched on and the cable is plugged in, then write again.",
    "对讲机没有回应识别请求，无法得知其固件版本，未写入任何数据。请检查对讲机已开机、数据线已插好，"
    "然后重新写入。"};
// Why a port could not be opened, after its device path, where the system's words say nothing.
inline constexpr BiText kNotSerial{"not a serial device (a file, a pipe or another kind of device)",
                                   "不是串口设备（是文件、管道或其他设备）"};
inline constexpr BiText kPortInUse{"the port is in use by another program",
                                   "该串口正被其他程序占用"};
inline constexpr BiText kPortInUseBy{"the port is in use by another program (%1, process %2)",
                                     "该串口正被其他程序占用（%1，进程 %2）"};
inline constexpr BiText kPortLocked{
    "the port is marked for exclusive use, but no program holds it (a program that used it was "
    "ended abruptly): unplug the cable and plug it in again, or restart the virtual radio",
    "该串口被标记为独占，但没有程序占用它（使用它的程序被强行结束）：请拔下数据线再插上，"
    "或重新启动虚拟对讲机"};
// The direct entry command's texts; %d is the entry's number (2-5).
inline constexpr BiText kEntryNotSendable{
    "Entry %d has no receive frequency of 67-521 MHz. Set its receive frequency, then send it "
    "again.",
    "直选%d没有67-521 MHz之间的接收频率。请先设置接收频率，然后再发送。"};
inline constexpr BiText kDirectEntryFailed{
    "The radio did not answer while entry %d was being sent. Check the cable and that the radio "
    "is switched on, then choose Retry.",
    "发送直选%d时对讲机没有响应。请检查连接线是否接触良好及对讲机电源是否开启，然后选择重试。"};
inline constexpr BiText kDirectEntryLineLost{
    "The connection to the radio was lost while entry %d was being sent (the cable was pulled or "
    "the port was removed), so the entry may not have reached the radio. Plug the cable in "
    "again, then send the entry again.",
    "发送直选%d时与对讲机的连接断开（连接线被拔出或串口被移除），直选可能没有送到对讲机。"
    "请重新插好连接线，然后再次发送。"};
inline constexpr BiText kDirectEntrySent{"Entry %d was sent to the radio.",
                                         "直选%d已发送到对讲机。"};
// Added to the open failure when the system refused access to the device.
inline constexpr BiText kPermissionHint{
    "Access to %s was refused. Add your user to the dialout group (sudo usermod -aG dialout "
    "$USER), then log out and in again.",
    "没有访问 %s 的权限。请把当前用户加入 dialout 组（sudo usermod -aG dialout $USER），"
    "然后重新登录。"};

} // namespace transfer_text

// The text of a box in a language.
std::string MessageText(MessageId id, Lang lang);

} // namespace norvik
