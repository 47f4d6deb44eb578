// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/ConnectionCheck.h"

#include "radio/ModelTable.h"
#include "radio/TransferHost.h"
#include "text/Fill.h"
#include "text/ProgramVersion.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>
#endif

namespace norvik {

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// --- texts --------------------------------------------------------------------------------------

constexpr BiText kStepTitles[kCheckStepCount] = {
    {"The port exists", "端口存在"},
    {"The port can be opened", "可以打开端口"},
    {"The adapter behind the port", "端口后面的适配器"},
    {"The line takes 9600 8N1 and the modem lines", "线路接受 9600 8N1 及调制解调器信号线"},
    {"Echo test: what is sent does not come straight back", "回显测试：发出的字节不会直接返回"},
    {"The radio answers the handshake", "对讲机应答握手"},
};

constexpr BiText kStateWaiting{"waiting", "等待"};
constexpr BiText kStateRunning{"running", "进行中"};
constexpr BiText kStateOk{"ok", "成功"};
constexpr BiText kStateFailed{"failed", "失败"};
constexpr BiText kStateSkipped{"skipped", "跳过"};

// Details of the steps. %1, %2 ... are filled in.
constexpr BiText kIsSerialDevice{"%1 is a serial device", "%1 是串口设备"};
constexpr BiText kBuiltInRadio{"the built-in virtual radio: no cable, no adapter",
                               "内置虚拟对讲机：没有写频线，也没有适配器"};
constexpr BiText kNoDevice{"there is no %1", "没有 %1"};
constexpr BiText kNotADevice{"%1 is not a serial device (a file, a pipe or another kind of device)",
                             "%1 不是串口设备（是文件、管道或其他设备）"};
constexpr BiText kPortsFound{"ports on this machine: %1", "本机的串口：%1"};
constexpr BiText kNoPortsFound{"no serial port on this machine", "本机没有串口"};
constexpr BiText kOpened{"%1 opened for this program alone", "%1 已由本程序独占打开"};
constexpr BiText kOpenReason{"the system says: %1", "系统提示：%1"};
// %2 takes kInGroupNotActive or kNotInGroup, which are worded as the end of this sentence. Change
// the three together, in both languages.
constexpr BiText kDeviceGroup{"the port belongs to the group %1; this user is %2",
                              "该端口属于 %1 组；当前用户%2"};
constexpr BiText kInGroupNotActive{"listed in it, but this session started before that",
                                   "已在该组中，但本次登录早于加入该组"};
constexpr BiText kNotInGroup{"not in it", "不在该组中"};
constexpr BiText kHeldBy{"held by %1, process %2", "被 %1（进程 %2）占用"};
constexpr BiText kUsbAdapter{"USB adapter %1", "USB 适配器 %1"};
constexpr BiText kUsbIds{"vendor and product ids: %1:%2", "厂商和产品 ID：%1:%2"};
constexpr BiText kMaker{"maker: %1", "厂商：%1"};
constexpr BiText kProduct{"product: %1", "产品：%1"};
constexpr BiText kSerialNumber{"serial number: %1", "序列号：%1"};
constexpr BiText kDriver{"driver: %1", "驱动：%1"};
constexpr BiText kDriverVersion{"driver version: %1", "驱动版本：%1"};
constexpr BiText kChip{"chip: %1", "芯片：%1"};
constexpr BiText kUnknownChip{"a chip this program does not know", "本程序不认识的芯片"};
constexpr BiText kNotUsb{"no USB adapter: a built-in serial port or a virtual one (%1)",
                         "不是 USB 适配器：是内置串口或虚拟串口（%1）"};
constexpr BiText kNoAdapterInfo{"the system names no device behind it", "系统没有给出其后面的设备"};
constexpr BiText kLineSet{"%1 baud, %2 data bits, parity %3, %4 stop bit",
                          "%1 波特，%2 个数据位，校验 %3，%4 个停止位"};
constexpr BiText kLineNotTold{"the driver took 9600 8N1 but does not tell its settings",
                              "驱动接受了 9600 8N1，但不提供其设置"};
constexpr BiText kModemLines{"modem lines: DTR %1, RTS %2, CTS %3, DSR %4, DCD %5",
                             "调制解调器信号线：DTR %1，RTS %2，CTS %3，DSR %4，DCD %5"};
constexpr BiText kNoModemLines{"no modem lines (a pseudo-terminal or a virtual port)",
                               "没有调制解调器信号线（伪终端或虚拟串口）"};
constexpr BiText kOn{"on", "开"};
constexpr BiText kOff{"off", "关"};
constexpr BiText kNothingBack{"nothing came back", "没有字节返回"};
constexpr BiText kAllBack{"the %1 bytes sent came straight back", "发出的 %1 个字节原样返回"};
constexpr BiText kOtherBytesBack{"%1 other bytes came back (noise on the line)",
                                 "返回了 %1 个其他字节（线路上有干扰）"};
constexpr BiText kNoCable{"the built-in virtual radio has no line", "内置虚拟对讲机没有线路"};
constexpr BiText kRequestAnswered{"wake-up request %1: answered", "唤醒请求 %1：已应答"};
constexpr BiText kRequestSilent{"wake-up request %1: no answer", "唤醒请求 %1：无应答"};
constexpr BiText kRequestOther{"wake-up request %1: answered %2, not the protocol's 06",
                               "唤醒请求 %1：应答为 %2，不是协议的 06"};
constexpr BiText kOtherRequest{"%1's wake-up request: %2", "%1 的唤醒请求：%2"};
constexpr BiText kAnswered{"answered", "已应答"};
constexpr BiText kNoAnswerWord{"no answer", "无应答"};
constexpr BiText kIdentity{"identity: \"%1\", firmware version %2", "身份：“%1”，固件版本 %2"};
constexpr BiText kNoIdentityDetail{"no identity came", "没有收到身份信息"};
constexpr BiText kShortIdentity{"an identity of %1 bytes, where 8 are expected",
                                "身份信息只有 %1 个字节，应为 8 个"};
constexpr BiText kFinalAck{"the radio acknowledged: it is in programming mode",
                           "对讲机已确认：处于写频模式"};
constexpr BiText kNoFinalAck{"no acknowledgement after the identity", "身份信息之后没有确认"};
constexpr BiText kSessionEnded{"the exchange was ended as a read ends it; nothing was written",
                               "已按读取结束的方式结束通信；没有写入任何数据"};
constexpr BiText kSessionNotEnded{"the closing read was not answered", "结束读取没有得到应答"};
constexpr BiText kLineGone{"the line went away", "线路中断"};

// Names of the exchanges in the report.
constexpr BiText kExchangeEcho{"echo test", "回显测试"};
constexpr BiText kExchangeRequest{"wake-up request %1", "唤醒请求 %1"};
constexpr BiText kExchangeOtherRequest{"%1's wake-up request", "%1 的唤醒请求"};
constexpr BiText kExchangeIdentity{"identification", "身份识别"};
constexpr BiText kExchangeAck{"acknowledgement", "确认"};
constexpr BiText kExchangeClosing{"closing read", "结束读取"};

// Both texts are filled with the same four values by Checker::conclude(), so a placeholder means
// the same in line and advice: %1 is the port and %2 to %4 are the values given with the verdict.
struct VerdictTexts
{
    Verdict verdict;
    BiText line;
    BiText advice;
};

// %1 the port, then the values each verdict names.
const VerdictTexts kVerdicts[] = {
    {Verdict::RadioAnswered,
     {"The radio answered: a %2 radio with firmware version %3. The connection works.",
      "对讲机已应答：%2 对讲机，固件版本 %3。连接正常。"},
     {"Read From Radio and Write To Radio work on %1.", "在 %1 上可以正常读取和写入对讲机。"}},
    {Verdict::EarlierFirmware,
     {"The radio answered: a %2 radio with the earlier firmware version %3. Some features do "
      "not work.",
      "对讲机已应答：%2 对讲机，较早的固件版本 %3。某些功能不起作用。"},
     {"Reading and writing work on %1; the radio ignores the options its firmware does not have.",
      "在 %1 上可以读取和写入；对讲机会忽略其固件没有的选项。"}},
    {Verdict::Cancelled,
     {"The check was stopped before it ended.", "检测在完成前被停止。"},
     {"Run the check again to find out what is wrong.", "请重新检测以找出问题所在。"}},
    {Verdict::NoSuchPort,
     {"There is no port %1.", "没有端口 %1。"},
     {"Choose one of the ports this machine has (Port menu, norvik-cli ports): %2. If the cable "
      "is plugged in and no new port appears, unplug it, plug it in again and look at its "
      "driver.",
      "请选择本机已有的端口（端口菜单，norvik-cli ports）：%2。如果写频线已插好却没有出现新端口，"
      "请拔下再重新插上，并检查其驱动。"}},
    {Verdict::AdapterWithoutPort,
     {"A USB serial adapter is plugged in, but it has no port.",
      "已插入 USB 串口适配器，但它没有串口。"},
     {"%2", "%2"}},
    {Verdict::NotSerial,
     {"%1 is not a serial port.", "%1 不是串口。"},
     {"Choose the cable's serial port instead (Port menu, norvik-cli ports).",
      "请改为选择写频线的串口（端口菜单，norvik-cli ports）。"}},
    {Verdict::NoPermission,
     {"This user may not open %1.", "当前用户无权打开 %1。"},
     {"The port belongs to the %2 group. Add your user to it: sudo usermod -aG %2 $USER, then "
      "log out and in again.",
      "该端口属于 %2 组。请把当前用户加入该组：sudo usermod -aG %2 $USER，然后重新登录。"}},
    {Verdict::PortBusy,
     {"%1 is in use by another program%2.", "%1 正被其他程序占用%2。"},
     {"Close that program (another Norvik window, a terminal program, another programming "
      "tool), then check again.",
      "请关闭该程序（另一个 Norvik 窗口、终端程序或其他写频软件），然后重新检测。"}},
    {Verdict::PortHeldByService,
     {"%1 is held by %2 (process %3), a service of the system.",
      "%1 被系统服务 %2（进程 %3）占用。"},
     {"%4", "%4"}},
    {Verdict::PortLocked,
     {"%1 is marked for exclusive use, but no program holds it.",
      "%1 被标记为独占，但没有程序占用它。"},
     {"A program that used it was ended abruptly: unplug the cable and plug it in again, or "
      "restart the virtual radio, then check again.",
      "使用它的程序被强行结束：请拔下写频线再插上，或重新启动虚拟对讲机，然后重新检测。"}},
    {Verdict::OpenFailed,
     {"%1 could not be opened: %2.", "无法打开 %1：%2。"},
     {"Unplug the cable, plug it in again and check again. If the system gives the same reason, "
      "the adapter or its driver is faulty.",
      "请拔下写频线再插上，然后重新检测。如果系统仍给出同样的原因，说明适配器或其驱动有故障。"}},
    {Verdict::AdapterFault,
     {"The adapter behind %1 cannot work as it is: %2", "%1 后面的适配器无法正常工作：%2"},
     {"%3", "%3"}},
    {Verdict::LineRefused,
     {"%1 does not take 9600 baud, 8 data bits, no parity, one stop bit.",
      "%1 不接受 9600 波特、8 个数据位、无校验、1 个停止位。"},
     {"This is no serial line the radio can use, or its driver is faulty: try another port or "
      "another cable.",
      "这不是对讲机可用的串口线路，或其驱动有故障：请换用其他端口或写频线。"}},
    {Verdict::Echo,
     {"Everything sent on %1 comes straight back: the line loops back, so no radio can be told "
      "apart from it.",
      "在 %1 上发出的字节全部原样返回：线路是回环的，无法分辨对讲机的应答。"},
     {"A loop-back plug is in the port, or the cable joins its transmit and receive lines (as "
      "some cables for other radios do). Use this radio's programming cable, plugged into the "
      "radio.",
      "端口上插着回环插头，或写频线把发送线和接收线连在了一起（某些其他对讲机的写频线就是这样）。"
      "请使用本对讲机的写频线，并插好对讲机。"}},
    {Verdict::NoAnswer,
     {"The radio did not answer.", "对讲机没有应答。"},
     {"Check that the radio is switched on, that its plug sits fully in the radio's socket, and "
      "that the cable is the programming cable for this radio. Some radios answer only on the "
      "channel or in the mode their manual names for programming.",
      "请检查对讲机已开机、插头已完全插入对讲机插孔，并且写频线是本对讲机的写频线。有些对讲机只在"
      "说明书规定的写频信道或模式下才会应答。"}},
    {Verdict::NotProtocol,
     {"Something answered, but not in this radio's protocol (%2).",
      "有设备应答，但不是本对讲机的协议（%2）。"},
     {"Another kind of radio is on the cable, or the line runs at another speed than 9600 baud "
      "(a cable or adapter made for another radio). Check the radio model and the cable.",
      "写频线上连着其他种类的对讲机，或线路速率不是 9600 波特（为其他对讲机制作的写频线或适配器）。"
      "请检查对讲机型号和写频线。"}},
    {Verdict::OtherModel,
     {"This is a %2 radio: open it in %2.", "这是 %2 对讲机：请在 %2 中打开它。"},
     {"Start %2 to read and write this radio (norvik-cli: --model %3).",
      "请启动 %2 来读取和写入这台对讲机（norvik-cli：--model %3）。"}},
    {Verdict::OtherRadio,
     {"The radio identifies as \"%2\", a model this program does not know.",
      "对讲机的身份为“%2”，本程序不认识这种型号。"},
     {"Norvik reads and writes its own radios only (%3). Use the programming software of that "
      "radio.",
      "Norvik 只能读写自己的对讲机（%3）。请使用该对讲机的写频软件。"}},
    {Verdict::NoIdentity,
     {"The radio took the wake-up request, but sent no identity.",
      "对讲机接受了唤醒请求，但没有发送身份信息。"},
     {"Switch the radio off and on again, push the plug fully in and check again. If it stays, "
      "the radio's firmware is not one this program knows.",
      "请关闭对讲机再重新开机，把插头插到底，然后重新检测。如果仍然如此，说明对讲机的固件不是本程序"
      "认识的。"}},
    {Verdict::UnknownFirmware,
     {"The radio reports firmware version %2, which this program does not know (it knows %3).",
      "对讲机报告的固件版本为 %2，本程序不认识（本程序认识 %3）。"},
     {"A read or write may refuse this radio or ask first. Look for a newer Norvik that knows "
      "this firmware.",
      "读取或写入可能会拒绝这台对讲机或先询问。请查找认识该固件的新版 Norvik。"}},
    {Verdict::StoppedAfterIdentity,
     {"The radio sent its identity, then stopped answering.",
      "对讲机发送了身份信息，然后停止了应答。"},
     {"Push the plug fully into the radio, switch the radio off and on again, and check again. "
      "If it stays, the radio leaves programming mode at once: it may need a reset.",
      "请把插头完全插入对讲机，关闭对讲机再重新开机，然后重新检测。如果仍然如此，说明对讲机立即退出"
      "了"
      "写频模式：可能需要复位。"}},
    {Verdict::LineDropped,
     {"The line to %1 went away during the check: the cable was pulled out or the adapter was "
      "reset.",
      "检测过程中与 %1 的线路中断了：写频线被拔出，或适配器被重置。"},
     {"Plug the cable in again, choose its port again (it may have another name now) and check "
      "again.",
      "请重新插好写频线，重新选择它的端口（其名称可能已改变），然后重新检测。"}},
};

// This goes into %2 of the PortBusy line, directly after "program", which is why the English text
// starts with a space. When the holder is not known an empty text takes its place and the sentence
// still reads well.
constexpr BiText kBusyHolder{" (%1, process %2)", "（%1，进程 %2）"};
// Takes the place of the NoPermission advice when the user is already listed in the group: usermod
// would change nothing then, only a new session helps.
constexpr BiText kInGroupAdvice{
    "Your user is in the %1 group already, but this session started before that: log out and in "
    "again (or start a shell with newgrp %1).",
    "当前用户已在 %1 组中，但本次登录早于加入该组：请重新登录（或用 newgrp %1 启动一个 shell）。"};
// This and the ModemManager text are passed whole as %4 of PortHeldByService, whose advice is
// nothing but that placeholder.
constexpr BiText kBrlttyAdvice{
    "brltty, the braille display service, takes USB serial adapters. If you use no braille "
    "display, remove it: sudo apt remove brltty, then unplug the cable and plug it in again.",
    "盲文显示服务 brltty 会占用 USB 串口适配器。如果您不使用盲文显示器，请卸载它：sudo apt remove "
    "brltty，然后拔下写频线再重新插上。"};
constexpr BiText kModemManagerAdvice{
    "ModemManager probes new ports for a modem for a few seconds: wait and check again, or stop "
    "it: sudo systemctl stop ModemManager (sudo systemctl disable ModemManager keeps it off).",
    "ModemManager 会花几秒钟探测新串口是否为调制解调器：请稍等后重新检测，或停止它：sudo "
    "systemctl stop ModemManager（sudo systemctl disable ModemManager 可让它不再启动）。"};
constexpr BiText kNonGenuine{
    "The answer reads \"NON GENUINE DEVICE\": a counterfeit FTDI chip under a driver that refuses "
    "it.",
    "应答内容为 “NON GENUINE DEVICE”：这是被驱动拒绝的仿制 FTDI 芯片。"};
// Joins the last two known versions; those before them are separated by kAnd.
constexpr BiText kKnownVersions{"%1 and %2", "%1 和 %2"};
constexpr BiText kAnd{", ", "、"};

// --- report texts -----------------------------------------------------------------------------

constexpr BiText kReportTitle{"Norvik connection check report", "Norvik 连接检测报告"};
constexpr BiText kReportProgram{"Program: %1 %2", "程序：%1 %2"};
constexpr BiText kReportSystem{"System: %1", "系统：%1"};
constexpr BiText kReportPort{"Port: %1 (device %2), radio model: %3",
                             "端口：%1（设备 %2），对讲机型号：%3"};
constexpr BiText kReportPorts{"Ports on this machine:", "本机的串口："};
constexpr BiText kReportNone{"  (none)", "  （无）"};
constexpr BiText kReportSteps{"Steps:", "步骤："};
constexpr BiText kReportSent{"sent", "发送"};
constexpr BiText kReportColon{": ", "："};
constexpr BiText kReportNoBytes{"(none)", "（无）"};
constexpr BiText kReportSeparator{"; ", "；"};
constexpr BiText kReportReceived{"received", "收到"};
constexpr BiText kReportVerdict{"Verdict: %1", "结论：%1"};
constexpr BiText kReportAdvice{"What to do: %1", "处理方法：%1"};
constexpr BiText kReportTime{"The check took %1 s.", "检测用时 %1 秒。"};

// The table is searched by verdict, so its order is free except for the first entry, which also
// serves a verdict that has no texts. A new verdict needs an entry here, or it is shown as a radio
// that answered.
const VerdictTexts &TextsOf(Verdict verdict)
{
    for (const VerdictTexts &t : kVerdicts) {
        if (t.verdict == verdict)
            return t;
    }
    return kVerdicts[0];
}

// Changes byte by byte. The parameter is unsigned char because std::tolower is undefined for
// negative values, which a plain char above 0x7F can have.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Bytes as text for a message: printable ASCII as it is, anything else as \xNN.
std::string Printable(const Bytes &bytes)
{
    // Keeps an identity readable and unambiguous in a message: the bytes 41 42 0A become "AB\x0A".
    // The space (0x20) stays as it is, DEL (0x7F) is escaped.
    std::string text;
    for (std::uint8_t b : bytes) {
        if (b >= 0x20 && b < 0x7F) {
            text += static_cast<char>(b);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            text += hex;
        }
    }
    return text;
}

// Searches the raw bytes, so the text is found between unprintable ones as well.
bool Contains(const Bytes &bytes, const std::string &text)
{
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// The model whose identifier an identity's first four bytes carry, if any.
const ModelInfo *ModelOfIdentity(const Bytes &identity)
{
    // An answer shorter than an identifier names no model; the test also keeps the copy below
    // inside the buffer.
    if (identity.size() < 4)
        return nullptr;
    const std::string id(identity.begin(), identity.begin() + 4);
    for (const ModelInfo *info : AllModels()) {
        // A profile without a model id falls back on the simulator's id, so a model that does not
        // check its identifier on a transfer can still be recognised here.
        const std::string &own =
            info->profile->modelId.empty() ? info->simModelId : info->profile->modelId;
        // An id that is not four characters long cannot match, which also keeps an empty one from
        // being taken for a hit.
        if (own.size() == 4 && own == id)
            return info;
    }
    return nullptr;
}

// What a port of the list is, for the report and the ports line.
std::string PortLine(const SerialPortInfo &port, Lang lang)
{
    // Parts that are empty are left out together with their separator. The COM name appears only
    // where it differs from the device, so a port is not named twice.
    std::string line = port.device;
    if (!port.comName.empty() && port.comName != port.device)
        line += " " + port.comName;
    const std::string description = PortDescription(port, lang);
    if (!description.empty())
        line += " - " + description;
    if (!port.byId.empty())
        line += ", " + port.byId;
    return line;
}

// Unknown: the system's names do not say (Wine knows only the COM links it had at its start);
// opening the port tells.
enum class Presence { Present, Missing, NotDevice, Unknown };

#ifdef _WIN32
// A failed query is reported as Unknown and not as Missing; portExists() then opens the port to
// find out.
Presence DevicePresence(const std::string &device)
{
    // \\.\COM3 names the DOS device COM3.
    std::string name = device;
    if (name.rfind("\\\\.\\", 0) == 0)
        name.erase(0, 4);
    wchar_t target[512];
    // Widening byte by byte is right for ASCII names such as COM3; it does not convert other
    // encodings.
    std::wstring wide(name.begin(), name.end());
    return ::QueryDosDeviceW(wide.c_str(), target, 512) ? Presence::Present : Presence::Unknown;
}
#else
// stat follows symbolic links, so a link to a serial device is judged by its target. Any character
// device passes as Present here; whether it is really a serial port comes out when it is opened.
Presence DevicePresence(const std::string &device)
{
    struct stat st = {};
    if (::stat(device.c_str(), &st) != 0)
        return Presence::Missing;
    return S_ISCHR(st.st_mode) ? Presence::Present : Presence::NotDevice;
}
#endif

// --- the check ----------------------------------------------------------------------------------

class Checker
{
public:
    // The request and the system are kept by reference and must outlive the checker. The profile
    // is copied: the request's own when it brings one, else the model's.
    Checker(const CheckRequest &request, const CheckSystem &system)
        : m_request(request), m_system(system), m_lang(request.lang),
          m_profile(request.profile ? *request.profile : ProfileFor(request.model))
    {
        m_result.port = request.port;
        m_result.model = request.model;
        // One step for each id, in the order of the ids, so that step() can use the id as an
        // index. The steps exist from the start, so the report also lists those the check did not
        // reach.
        for (int i = 0; i < kCheckStepCount; ++i) {
            CheckStep s;
            s.id = CheckStepId(i);
            m_result.steps.push_back(std::move(s));
        }
    }

    // Runs the check once. The result is moved out at the end, so a Checker cannot be used again.
    CheckResult run()
    {
        const auto started = Clock::now();
        m_sim = m_request.port == kSimPortName;
        m_result.device = m_sim ? m_request.port : m_system.devicePath(m_request.port);
        // The port list is taken once, before any step: portExists() names its ports, listed()
        // searches it and the report prints it, all from the same snapshot.
        m_result.ports = m_system.listPorts ? m_system.listPorts() : std::vector<SerialPortInfo>{};
        runSteps();
        // The port is closed before the result goes back, so the caller can open it at once for a
        // read or write.
        m_port.reset();
        // Steps after the one that ended the check are still waiting. They become Skipped here
        // without a call of onStep, so a display that follows the callbacks has to take their
        // final state from the result.
        for (CheckStep &step : m_result.steps) {
            if (step.state == StepState::Waiting || step.state == StepState::Running)
                step.state = StepState::Skipped;
        }
        m_result.seconds = std::chrono::duration<double>(Clock::now() - started).count();
        return std::move(m_result);
    }

private:
    CheckStep &step(CheckStepId id) { return m_result.steps[std::size_t(id)]; }

    // Each step starts with begin() and finishes with end(), and both report it to onStep. Lines
    // added by detail() cause no call of their own; to be there when the callback runs they must
    // be added before end().
    void begin(CheckStepId id)
    {
        step(id).state = StepState::Running;
        tell(id);
    }
    void end(CheckStepId id, StepState state)
    {
        step(id).state = state;
        tell(id);
    }
    void tell(CheckStepId id)
    {
        if (m_request.onStep)
            m_request.onStep(step(id));
    }
    void detail(CheckStepId id, std::string line) { step(id).details.push_back(std::move(line)); }
    const char *t(const BiText &text) const { return text.pick(m_lang); }

    // Without a cancel function the check cannot be stopped.
    bool cancelled() const { return m_request.cancelled && m_request.cancelled(); }

    // Ends the check with verdict; %1 is the port, then values.
    void conclude(Verdict verdict, const std::string &a = {}, const std::string &b = {},
                  const std::string &c = {})
    {
        // Sets the advice afresh, so addAdvice() and any replacement of the advice must come after
        // this call. A later verdict overwrites an earlier one.
        const VerdictTexts &texts = TextsOf(verdict);
        m_result.verdict = verdict;
        m_result.verdictText = Fill(texts.line.pick(m_lang), {m_request.port, a, b, c});
        m_result.advice = Fill(texts.advice.pick(m_lang), {m_request.port, a, b, c});
    }
    void addAdvice(const std::string &more)
    {
        // More advice goes on a line of its own; an empty text adds nothing, not even the line
        // break.
        if (!more.empty())
            m_result.advice += (m_result.advice.empty() ? "" : "\n") + more;
    }
    // The adapter's chip notes, after an advice that may come from the cable.
    void addChipNotes()
    {
        // m_chip is set by adapter() and stays null for the virtual radio, for ports that are not
        // USB and for unknown chips.
        if (m_chip)
            addAdvice(m_chip->notes.pick(m_lang));
    }

    void runSteps()
    {
        // Each step returns false once it has ended the check, and the short-circuit keeps the
        // later ones from running. The order matters: the later steps use the m_port that
        // openPort() fills, and the echo test has to come before the handshake, as a looped line
        // would return the request's own bytes like an answer.
        if (!portExists() || !openPort() || !adapter() || !line() || !echo())
            return;
        handshake();
    }

    // --- the port exists ----------------------------------------------------------------------

    bool portExists()
    {
        const CheckStepId id = CheckStepId::PortExists;
        begin(id);
        if (m_sim) {
            detail(id, t(kBuiltInRadio));
            end(id, StepState::Ok);
            return true;
        }
        // Where the system cannot tell, the port is opened already here. The result is kept in
        // m_opened and openPort() takes it over; opening again while the first handle is still
        // held could make the check find its own port busy.
        Presence presence = DevicePresence(m_result.device);
        if (presence == Presence::Unknown) {
            // Only a port that cannot be found at all is missing; one that is busy is there.
            m_opened = m_system.open(m_request.port);
            presence = m_opened->port || m_opened->problem != PortProblem::System ||
                               m_opened->permissionDenied
                           ? Presence::Present
                           : Presence::Missing;
        }
        if (presence == Presence::Present) {
            detail(id, Fill(t(kIsSerialDevice), m_result.device));
            end(id, StepState::Ok);
            return true;
        }
        if (presence == Presence::NotDevice) {
            detail(id, Fill(t(kNotADevice), m_result.device));
            end(id, StepState::Failed);
            conclude(Verdict::NotSerial);
            return false;
        }
        detail(id, Fill(t(kNoDevice), m_result.device));
        // The device names serve twice: as a detail of this step and, when no adapter without a
        // port turns up, in the advice of NoSuchPort.
        std::string names;
        for (const SerialPortInfo &p : m_result.ports)
            names += (names.empty() ? "" : t(kAnd)) + p.device;
        detail(id, names.empty() ? std::string(t(kNoPortsFound)) : Fill(t(kPortsFound), names));
        const std::vector<UsbSerialAdapter> adapters = m_system.adaptersWithoutPort
                                                           ? m_system.adaptersWithoutPort()
                                                           : std::vector<UsbSerialAdapter>{};
        end(id, StepState::Failed);
        // A plugged-in adapter without a port explains more than a missing port name does, so it
        // wins over NoSuchPort. Its explanation is the whole advice, followed by the notes of each
        // chip that is known.
        if (!adapters.empty()) {
            detail(id, AdaptersWithoutPortText(adapters, m_lang));
            conclude(Verdict::AdapterWithoutPort, AdaptersWithoutPortText(adapters, m_lang));
            for (const UsbSerialAdapter &a : adapters) {
                if (const UsbChip *chip = FindUsbChip(a.vendorId, a.productId))
                    addAdvice(chip->notes.pick(m_lang));
            }
            return false;
        }
        conclude(Verdict::NoSuchPort, names.empty() ? std::string(t(kNoPortsFound)) : names);
        return false;
    }

    // --- the user may open it -----------------------------------------------------------------

    bool openPort()
    {
        const CheckStepId id = CheckStepId::Access;
        begin(id);
        // Uses the result of the presence test if there is one, otherwise opens the port now.
        // m_opened is emptied after the move so that no moved-from result stays behind.
        PortOpenResult opened = m_opened ? std::move(*m_opened) : m_system.open(m_request.port);
        m_opened.reset();
        if (opened.port) {
            m_port = std::move(opened.port);
            detail(id, Fill(t(kOpened), m_result.device));
            end(id, StepState::Ok);
            return true;
        }
        end(id, StepState::Failed);
        if (!opened.reason.empty())
            detail(id, Fill(t(kOpenReason), opened.reason));
        // Tested before the problem kind, because a denied open may carry the general kind System
        // and would otherwise end as OpenFailed.
        if (opened.permissionDenied) {
            noPermission();
            return false;
        }
        switch (opened.problem) {
        case PortProblem::NotSerial:
            conclude(Verdict::NotSerial);
            return false;
        case PortProblem::Locked:
            conclude(Verdict::PortLocked);
            return false;
        case PortProblem::InUse:
            portBusy(opened);
            return false;
        case PortProblem::System:
            break;
        }
        // The device can vanish between the presence test and the opening, so a missing port has
        // to be handled here too.
        if (opened.missing) {
            conclude(Verdict::NoSuchPort, opened.reason);
            return false;
        }
        conclude(Verdict::OpenFailed, opened.reason);
        return false;
    }

    void portBusy(const PortOpenResult &opened)
    {
        const CheckStepId id = CheckStepId::Access;
        // No process id means the holder could not be found. The verdict then gets an empty text
        // in place of the name.
        if (opened.holderPid <= 0) {
            conclude(Verdict::PortBusy, "");
            return;
        }
        const std::string pid = std::to_string(opened.holderPid);
        detail(id, Fill(t(kHeldBy), opened.holderName, pid));
        const std::string name = Lower(opened.holderName);
        // Compared in lower case and by prefix, so "ModemManager" is recognised, and so is a name
        // that only starts with brltty. For these two "close that program" would be no help, so
        // each has its own advice.
        if (name.rfind("brltty", 0) == 0 || name.rfind("modemmanager", 0) == 0) {
            const bool brltty = name.rfind("brltty", 0) == 0;
            conclude(Verdict::PortHeldByService, opened.holderName, pid,
                     t(brltty ? kBrlttyAdvice : kModemManagerAdvice));
            return;
        }
        conclude(Verdict::PortBusy, Fill(t(kBusyHolder), opened.holderName, pid));
    }

    void noPermission()
    {
#ifdef _WIN32
        conclude(Verdict::NoPermission, "dialout");
#else
        const CheckStepId id = CheckStepId::Access;
        struct stat st = {};
        // The group name used when the device or its group cannot be looked up.
        std::string groupName = "dialout";
        bool listed = false;
        bool active = false;
        if (::stat(m_result.device.c_str(), &st) == 0) {
            if (const ::group *g = ::getgrgid(st.st_gid)) {
                groupName = g->gr_name;
                const passwd *user = ::getpwuid(::getuid());
                if (user) {
                    // Two ways to belong to the group: as the user's primary group, which the
                    // member list need not show, or by name in that list, which ends with a null
                    // pointer.
                    listed = user->pw_gid == st.st_gid;
                    for (char **member = g->gr_mem; member && *member && !listed; ++member)
                        listed = std::string(*member) == user->pw_name;
                }
            }
            // The groups this process really runs with. They are fixed at login, so they can lack
            // a group that the user database already lists. A failed call returns -1 and the loop
            // does not run.
            gid_t groups[256];
            const int n = ::getgroups(256, groups);
            for (int i = 0; i < n; ++i)
                active = active || groups[i] == st.st_gid;
            // POSIX leaves open whether getgroups includes the effective group, so that one is
            // tested separately.
            active = active || ::getegid() == st.st_gid;
        }
        detail(id, Fill(t(kDeviceGroup), groupName,
                        t(listed && !active ? kInGroupNotActive : kNotInGroup)));
        conclude(Verdict::NoPermission, groupName);
        // Must follow conclude(), which has just set the usermod advice that this text replaces.
        if (listed && !active)
            m_result.advice = Fill(t(kInGroupAdvice), groupName);
#endif
    }

    // --- the adapter --------------------------------------------------------------------------

    const SerialPortInfo *listed() const
    {
        // The user may have typed the port in any of its forms, so both the name as given and its
        // resolved path are compared with the device, the COM name and the by-id name of each
        // port, ignoring case. The pointer returned points into m_result.ports and holds as long
        // as that list is not changed.
        const std::string port = Lower(m_request.port);
        const std::string device = Lower(m_result.device);
        for (const SerialPortInfo &p : m_result.ports) {
            for (const std::string &name : {p.device, p.comName, p.byId}) {
                if (!name.empty() && (Lower(name) == port || Lower(name) == device))
                    return &p;
            }
        }
        return nullptr;
    }

    bool adapter()
    {
        const CheckStepId id = CheckStepId::Adapter;
        begin(id);
        if (m_sim) {
            detail(id, t(kBuiltInRadio));
            end(id, StepState::Skipped);
            return true;
        }
        const SerialPortInfo *info = listed();
        // Being absent from the list is no fault: the port has been opened by now, there is just
        // nothing to say about an adapter. The step is skipped and the check goes on.
        if (!info) {
            detail(id, t(kNoAdapterInfo));
            end(id, StepState::Skipped);
            return true;
        }
        const AdapterDetails details =
            m_system.adapterDetails ? m_system.adapterDetails(*info) : AdapterDetails{};
        // Without a vendor id the port is not on a USB adapter. A problem code from the system
        // still fails the step, but with no chip known the advice stays empty.
        if (info->vendorId.empty()) {
            const std::string what = PortDescription(*info);
            detail(id, Fill(t(kNotUsb), what.empty() ? info->device : what));
            if (!details.driverVersion.empty())
                detail(id, Fill(t(kDriverVersion), details.driverVersion));
            if (details.problemCode != 0) {
                const std::string problem = ProblemCodeText(details.problemCode, m_lang);
                detail(id, problem);
                end(id, StepState::Failed);
                conclude(Verdict::AdapterFault, problem, "");
                return false;
            }
            end(id, StepState::Skipped);
            return true;
        }
        detail(id, Fill(t(kUsbAdapter), PortDescription(*info)));
        detail(id, Fill(t(kUsbIds), info->vendorId, info->productId));
        if (!info->manufacturer.empty())
            detail(id, Fill(t(kMaker), info->manufacturer));
        if (!info->product.empty())
            detail(id, Fill(t(kProduct), info->product));
        if (!details.serialNumber.empty())
            detail(id, Fill(t(kSerialNumber), details.serialNumber));
        // The driver named by the adapter details is preferred to the one from the port list.
        const std::string driver = details.driver.empty() ? info->driver : details.driver;
        if (!driver.empty())
            detail(id, Fill(t(kDriver), driver));
        if (!details.driverVersion.empty())
            detail(id, Fill(t(kDriverVersion),
                            details.driverVersion + (details.driverProvider.empty()
                                                         ? std::string()
                                                         : " (" + details.driverProvider + ")")));
        // Kept in a member because the handshake adds the chip's notes to its advice later. An
        // unknown chip is only mentioned; it does not fail the step.
        m_chip = FindUsbChip(info->vendorId, info->productId);
        detail(id, Fill(t(kChip), m_chip ? m_chip->name : t(kUnknownChip)));
        // Either source is enough to fail the step: a problem code from the system or a chip that
        // the table marks as faulty. When both apply, the system's text goes into the verdict and
        // the chip's notes into the advice, so neither is lost.
        if (details.problemCode != 0 || (m_chip && m_chip->faulty)) {
            const std::string problem = details.problemCode != 0
                                            ? ProblemCodeText(details.problemCode, m_lang)
                                            : std::string(m_chip->notes.pick(m_lang));
            detail(id, problem);
            end(id, StepState::Failed);
            conclude(Verdict::AdapterFault, problem, m_chip ? m_chip->notes.pick(m_lang) : "");
            return false;
        }
        end(id, StepState::Ok);
        return true;
    }

    // --- 9600 8N1 and the modem lines ---------------------------------------------------------

    bool line()
    {
        const CheckStepId id = CheckStepId::Line;
        begin(id);
        if (m_sim) {
            // The virtual radio skips the line test, but its port is still configured, because the
            // handshake runs on it under the same time-outs.
            m_port->configure(m_profile.timeouts);
            detail(id, t(kNoCable));
            end(id, StepState::Skipped);
            return true;
        }
        const bool configured = m_port->configure(m_profile.timeouts);
        // Reads the settings back after configure(), since a driver may accept a setting without
        // applying it.
        const LineReport report = m_port->checkLine();
        if (report.known)
            detail(id,
                   Fill(t(kLineSet), std::to_string(report.baud), std::to_string(report.dataBits),
                        std::string(1, report.parity), std::to_string(report.stopBits)));
        else if (configured)
            detail(id, t(kLineNotTold));
        // Settings that can be read back must match exactly: a driver that accepts the call but
        // reports 19200 baud fails. When they cannot be read, the success of configure() has to
        // do.
        const bool right =
            configured && (!report.known || (report.baud == 9600 && report.dataBits == 8 &&
                                             report.parity == 'N' && report.stopBits == 1));
        // Missing modem lines do not fail the step, because a pseudo-terminal has none and can
        // still carry the protocol.
        if (report.modemLines) {
            auto onOff = [this](bool on) { return std::string(t(on ? kOn : kOff)); };
            detail(id,
                   Fill(t(kModemLines), {onOff(report.dtr), onOff(report.rts), onOff(report.cts),
                                         onOff(report.dsr), onOff(report.dcd)}));
        } else {
            detail(id, t(kNoModemLines));
        }
        if (!right) {
            end(id, StepState::Failed);
            conclude(Verdict::LineRefused);
            return false;
        }
        end(id, StepState::Ok);
        return true;
    }

    // --- the line --------------------------------------------------------------------------------

    // A read of up to n bytes under timeouts; a failed call (not a cancel) means the line went.
    Bytes readBytes(std::size_t n, const CommTimeouts &timeouts)
    {
        // The given time-outs hold for this one read and the profile's are put back right after
        // it, so callers need not restore anything.
        m_port->setTimeouts(timeouts);
        Bytes buffer(n);
        const ReadResult r = m_port->read(buffer);
        m_port->setTimeouts(m_profile.timeouts);
        // Cut to what really came, so the size of the returned buffer is the number of bytes
        // received. Empty means silence, and callers tell a short answer by its size.
        buffer.resize(r.count);
        // Only notes the loss; interrupted() turns it into a verdict. A read that merely timed out
        // is still ok and gives a short buffer, and a cancelled one says nothing about the line.
        if (!r.ok && !r.cancelled)
            m_lineGone = true;
        return buffer;
    }
    Bytes readAnswer(std::size_t n)
    {
        return readBytes(n, m_profile.timeouts);
    }
    // What else comes within a short while after an answer that was not the protocol's.
    Bytes readRest()
    {
        // Collects up to 32 more bytes, so the report shows a foreign answer at length and not
        // just its first byte. The write time-outs stay the profile's.
        return readBytes(32, CommTimeouts{30, 0, 60, m_profile.timeouts.writeTotalMultiplierMs,
                                          m_profile.timeouts.writeTotalConstantMs});
    }
    void send(const Bytes &bytes)
    {
        // A failed write counts as a lost line only if the device can no longer be found;
        // otherwise the failure shows up as a missing answer. Once set, m_lineGone stays set.
        if (!m_port->write(bytes) && !m_port->writeCancelled())
            m_lineGone = m_lineGone || DevicePresence(m_result.device) != Presence::Present;
    }
    static void sleepMs(int ms)
    {
        if (ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }

    // Ends the check when the line went away or the user stopped it; true when it did.
    bool interrupted(CheckStepId id)
    {
        // Cancelling is tested first, so a user who stops the check and pulls the cable is told
        // that it was stopped. Callers must return at once on true, as the step has been ended and
        // the verdict set. They record the exchange before calling this, so its bytes are in the
        // report in either case.
        if (cancelled()) {
            end(id, StepState::Skipped);
            conclude(Verdict::Cancelled);
            return true;
        }
        if (!m_lineGone)
            return false;
        detail(id, t(kLineGone));
        end(id, StepState::Failed);
        conclude(Verdict::LineDropped);
        return true;
    }

    // --- echo -----------------------------------------------------------------------------------

    bool echo()
    {
        const CheckStepId id = CheckStepId::Echo;
        begin(id);
        if (m_sim) {
            detail(id, t(kNoCable));
            end(id, StepState::Skipped);
            return true;
        }
        // Lets the port's waiting calls end early when the user stops the check, instead of
        // running out their time.
        m_port->setCancelTest(m_request.cancelled);
        // Bytes of no meaning to the radio in any state: none starts a request or a command.
        const Bytes probe = {0x55, 0xAA, 0x00, 0xFF, 0x5A, 0xA5};
        // Bytes left over from before the test would otherwise be counted as coming back.
        m_port->purge(kPurgeAll);
        send(probe);
        // Reads up to eight bytes more than were sent, which leaves room for noise around the
        // echo. With the six probe bytes that makes 14.
        const Bytes back = readBytes(
            probe.size() + 8, CommTimeouts{30, 0, 150, m_profile.timeouts.writeTotalMultiplierMs,
                                           m_profile.timeouts.writeTotalConstantMs});
        step(id).exchanges.push_back({t(kExchangeEcho), probe, back});
        if (interrupted(id))
            return false;
        // The probe may stand anywhere in the answer: one noise byte followed by the six sent is
        // still an echo. Five of the six are not, and count as other bytes.
        if (!back.empty() &&
            std::search(back.begin(), back.end(), probe.begin(), probe.end()) != back.end()) {
            detail(id, Fill(t(kAllBack), std::to_string(probe.size())));
            end(id, StepState::Failed);
            conclude(Verdict::Echo);
            return false;
        }
        // Noise is written down but does not fail the step; whether a radio can be heard in spite
        // of it is left to the handshake.
        detail(id, back.empty() ? std::string(t(kNothingBack))
                                : Fill(t(kOtherBytesBack), std::to_string(back.size())));
        end(id, StepState::Ok);
        return true;
    }

    // --- the handshake
    // ----------------------------------------------------------------------------

    // Sends a request as the transfer does: one byte at a time, each after a pause and a purge.
    Bytes wake(const ModelProfile &profile, const ProgramModeRequest &request)
    {
        m_port->purge(kPurgeAll);
        // The pauses come from the profile passed in, which may be another model's. There is no
        // purge after the last byte, so an answer that comes during the final pause is kept for
        // the read.
        for (std::uint8_t byte : request) {
            sleepMs(profile.requestByteSleepMs);
            m_port->purge(kPurgeClear);
            send({byte});
        }
        sleepMs(profile.afterRequestSleepMs);
        // The check's own time-outs, for another model's request too.
        return readAnswer(1);
    }

    // After the wake-up was answered: the identity, read into identity; false when the line went.
    Bytes identify(const ModelProfile &profile, CheckStep &s)
    {
        // The two command bytes go out separately, each after its own pause and purge, as the
        // wake-up bytes do.
        sleepMs(profile.identByteSleepMs);
        m_port->purge(kPurgeClear);
        send({kIdentCommand});
        sleepMs(profile.identByteSleepMs);
        m_port->purge(kPurgeClear);
        send({kIdentArgument});
        // Waits with the time-outs of the model being asked, not those of the checked one. The
        // reply is returned as it came, so it may be empty or too short; handshake() judges it by
        // its size.
        const Bytes identity = readBytes(kIdentReplySize, profile.timeouts);
        s.exchanges.push_back({t(kExchangeIdentity), {kIdentCommand, kIdentArgument}, identity});
        return identity;
    }

    // The acknowledgement of the identity and the radio's own: true when it came.
    bool acknowledge(CheckStep &s)
    {
        m_port->purge(kPurgeClear);
        send({kAck});
        const Bytes ack = readAnswer(1);
        s.exchanges.push_back({t(kExchangeAck), {kAck}, ack});
        // Exactly one byte, the acknowledgement itself, counts. Silence or any other byte is a
        // refusal, and the exchange keeps what came.
        return ack.size() == 1 && ack[0] == kAck;
    }

    // A read ends its exchange with the closing command; a model without one has none to send.
    bool closeSession(CheckStep &s)
    {
        if (!m_profile.closing)
            return true;
        const ClosingCommand &c = *m_profile.closing;
        // The address goes high byte first: 0x1234 is sent as 12 34, followed by the number of
        // bytes wanted.
        const Bytes header = {kReadCommand, static_cast<std::uint8_t>(c.address >> 8),
                              static_cast<std::uint8_t>(c.address & 0xFF), c.readLength};
        m_port->purge(kPurgeClear);
        send(header);
        // The reply carries four bytes in front of the data, so a readLength of 16 is answered by
        // 20 bytes.
        const Bytes reply = readAnswer(4 + std::size_t(c.readLength));
        // Sent even after a short reply. Only the length of the reply decides the result; the
        // radio's answer to this byte is recorded for the report but not judged.
        send({kAck});
        const Bytes ack = readAnswer(1);
        s.exchanges.push_back({t(kExchangeClosing), header, reply});
        s.exchanges.push_back({t(kExchangeAck), {kAck}, ack});
        return reply.size() == 4 + std::size_t(c.readLength);
    }

    void handshake()
    {
        const CheckStepId id = CheckStepId::Handshake;
        CheckStep &s = step(id);
        begin(id);
        m_port->setCancelTest(m_request.cancelled);
        // At least one attempt and at most four, whatever the profile says, which bounds how long
        // a silent radio keeps the user waiting.
        const int attempts = std::clamp(m_profile.attemptsPerPass, 1, 4);
        bool answered = false;
        Bytes stray;
        for (int attempt = 0; attempt < attempts && !answered; ++attempt) {
            // Goes round the profile's requests: two requests and four attempts give first,
            // second, first, second. The list must not be empty, as its size is the divisor.
            const ProgramModeRequest &request =
                m_profile.requests[std::size_t(attempt) % m_profile.requests.size()];
            Bytes answer = wake(m_profile, request);
            const std::string number = std::to_string(attempt + 1);
            if (answer.size() == 1 && answer[0] == kAck) {
                answered = true;
                detail(id, Fill(t(kRequestAnswered), number));
            } else if (!answer.empty()) {
                // A wrong first byte means another protocol or noise. The rest of the message is
                // fetched now, before the next request purges it.
                const Bytes rest = readRest();
                answer.insert(answer.end(), rest.begin(), rest.end());
                // The first foreign answer is the one the verdict quotes; later ones appear only
                // in the details. It does not stop the loop, as a following request may still be
                // acknowledged.
                if (stray.empty())
                    stray = answer;
                detail(id, Fill(t(kRequestOther), number, HexBytes(answer, 16)));
            } else {
                detail(id, Fill(t(kRequestSilent), number));
            }
            s.exchanges.push_back(
                {Fill(t(kExchangeRequest), number), Bytes(request.begin(), request.end()), answer});
            if (interrupted(id))
                return;
        }
        if (!answered) {
            end(id, StepState::Failed);
            // Bytes of any kind show that something is on the line, so this is NotProtocol, and
            // the other models are not tried.
            if (!stray.empty()) {
                conclude(Verdict::NotProtocol, HexBytes(stray, 16));
                // The full stray bytes are searched, not the shortened hex text. kNonGenuine is
                // added before the chip's notes, so the specific finding stands first.
                if (Contains(stray, "NON GENUINE"))
                    addAdvice(t(kNonGenuine));
                addChipNotes();
                return;
            }
            // False means that another model was found or the check was interrupted, so NoAnswer
            // must not be set over it.
            if (!otherModelAnswers(s))
                return;
            conclude(Verdict::NoAnswer);
            addChipNotes();
            return;
        }

        const Bytes identity = identify(m_profile, s);
        // Tested before the empty identity, so a cable pulled out at this point is reported as a
        // lost line and not as a silent radio.
        if (interrupted(id))
            return;
        if (identity.empty()) {
            detail(id, t(kNoIdentityDetail));
            end(id, StepState::Failed);
            conclude(Verdict::NoIdentity);
            addChipNotes();
            return;
        }
        // The handshake is finished whatever the identity says, so the radio is not left waiting.
        const bool acknowledged = acknowledge(s);
        // A full reply is required from here on: the bytes up to identity[4] are read below and in
        // judgeIdentity() without further tests.
        if (identity.size() < kIdentReplySize) {
            detail(id, Fill(t(kShortIdentity), std::to_string(identity.size())));
            end(id, StepState::Failed);
            conclude(Verdict::NotProtocol, HexBytes(identity));
            return;
        }
        // The first four bytes are the model identifier, the fifth is the firmware version.
        const std::uint8_t version = identity[4];
        detail(id, Fill(t(kIdentity), Printable(Bytes(identity.begin(), identity.begin() + 4)),
                        std::to_string(version)));
        if (interrupted(id))
            return;
        if (!acknowledged) {
            detail(id, t(kNoFinalAck));
            end(id, StepState::Failed);
            conclude(Verdict::StoppedAfterIdentity);
            addChipNotes();
            return;
        }
        detail(id, t(kFinalAck));
        // Ends the session before the identity is judged, so the radio gets the closing read even
        // when the verdict turns out to be an unknown model or firmware.
        const bool closed = closeSession(s);
        if (interrupted(id))
            return;
        if (!closed) {
            detail(id, t(kSessionNotEnded));
            end(id, StepState::Failed);
            conclude(Verdict::StoppedAfterIdentity);
            addChipNotes();
            return;
        }
        detail(id, t(kSessionEnded));
        // Ends the step and sets the verdict on each of its paths, so nothing may follow it here.
        judgeIdentity(identity);
    }

    // The identity of a radio that went through the handshake.
    void judgeIdentity(const Bytes &identity)
    {
        const CheckStepId id = CheckStepId::Handshake;
        const ModelInfo &own = ModelInfoFor(m_request.model);
        const std::uint8_t version = identity[4];
        const ModelInfo *identified = ModelOfIdentity(identity);
        // Comes before any version test, because a version number means something only within its
        // own model.
        if (identified && identified->model() != m_request.model) {
            end(id, StepState::Failed);
            conclude(Verdict::OtherModel, identified->program, identified->name());
            return;
        }
        std::vector<std::uint8_t> known;
        if (m_profile.identity == IdentityRule::ModelAndVersion) {
            // The last condition lets a profile given with the request bring an id that the model
            // table does not have: such a radio is not foreign as long as it sends that id.
            if (!identified && !m_profile.modelId.empty() &&
                !std::equal(m_profile.modelId.begin(), m_profile.modelId.end(), identity.begin())) {
                end(id, StepState::Failed);
                std::string programs;
                for (const ModelInfo *info : AllModels())
                    programs += (programs.empty() ? "" : t(kAnd)) + info->program;
                conclude(Verdict::OtherRadio,
                         Printable(Bytes(identity.begin(), identity.begin() + 4)), programs);
                return;
            }
            // An older version is still a success. With a current version of 5, a radio that
            // reports 3 ends the step as Ok with its own verdict; only versions not below the
            // current one go on to the list of known ones.
            if (version < m_profile.currentVersion) {
                end(id, StepState::Ok);
                conclude(Verdict::EarlierFirmware, own.program, std::to_string(version));
                return;
            }
            known = {m_profile.currentVersion, m_profile.anyVersion};
        } else {
            // This identity rule has no current version to compare with, so the known version is
            // the one a fresh image of the model holds at its version address. The bounds test
            // covers an image too short to have that byte.
            const std::vector<std::uint8_t> fresh = FreshImageFor(m_request.model);
            if (m_profile.imageVersionAddress < fresh.size())
                known.push_back(fresh[m_profile.imageVersionAddress]);
            known.push_back(0xFF);
        }
        if (std::find(known.begin(), known.end(), version) == known.end()) {
            // The step fails although the exchange itself went through, because the verdict is
            // about whether the program knows this firmware.
            end(id, StepState::Failed);
            std::string names;
            // Builds the list for the message: the versions 2 and 255 read "2 and 255", while 1, 2
            // and 3 read "1, 2 and 3". The test for i > 0 keeps a single version from being joined
            // to nothing.
            for (std::size_t i = 0; i < known.size(); ++i) {
                if (i + 1 == known.size() && i > 0)
                    names = Fill(t(kKnownVersions), names, std::to_string(known[i]));
                else
                    names += (names.empty() ? "" : t(kAnd)) + std::to_string(known[i]);
            }
            conclude(Verdict::UnknownFirmware, std::to_string(version), names);
            return;
        }
        end(id, StepState::Ok);
        conclude(Verdict::RadioAnswered, own.program, std::to_string(version));
    }

    // Whether the family's other models answer their own request; such a radio is identified,
    // its handshake finished, and the check ends with it (false). True when none answered.
    bool otherModelAnswers(CheckStep &s)
    {
        const CheckStepId id = CheckStepId::Handshake;
        for (const ModelInfo *info : AllModels()) {
            const ModelProfile &other = *info->profile;
            // Passes over the model already tried, models without a request, and those whose first
            // request equals this model's first, as the line has stayed silent to that one.
            if (info->model() == m_request.model || other.requests.empty() ||
                other.requests.front() == m_profile.requests.front())
                continue;
            const Bytes answer = wake(other, other.requests.front());
            s.exchanges.push_back(
                {Fill(t(kExchangeOtherRequest), info->program),
                 Bytes(other.requests.front().begin(), other.requests.front().end()), answer});
            const bool acked = answer.size() == 1 && answer[0] == kAck;
            detail(id, Fill(t(kOtherRequest), info->program, t(acked ? kAnswered : kNoAnswerWord)));
            if (interrupted(id))
                return false;
            if (!acked)
                continue;
            // The verdict needs no identity, since the acknowledged request already tells the
            // model. The exchange is carried on for the report and so that the radio is not left
            // in the middle of a handshake.
            if (!identify(other, s).empty())
                acknowledge(s);
            if (interrupted(id))
                return false;
            // The step was ended as Failed by handshake() before this search, so there is no end()
            // here.
            conclude(Verdict::OtherModel, info->program, info->name());
            return false;
        }
        return !cancelled();
    }

    const CheckRequest &m_request;
    const CheckSystem &m_system;
    const Lang m_lang;
    const ModelProfile m_profile;
    CheckResult m_result;
    SerialPortPtr m_port;
    std::optional<PortOpenResult> m_opened; // opened already to find out whether it is there
    bool m_sim = false;
    // Set by readBytes() and send(), read by interrupted(), and not reset during a check.
    bool m_lineGone = false;
    const UsbChip *m_chip = nullptr;
};

std::string SystemName()
{
#ifdef _WIN32
    // Starts as zeros, so if the lookup below fails the report shows version 0.0 instead of stray
    // memory.
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    // GetVersionEx answers with the manifest's version; RtlGetVersion with the real one.
    using RtlGetVersion = LONG(WINAPI *)(OSVERSIONINFOW *);
    if (HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll")) {
        // The cast goes through void* because compilers warn about a direct cast between unrelated
        // function pointer types.
        if (auto get = reinterpret_cast<RtlGetVersion>(
                reinterpret_cast<void *>(::GetProcAddress(ntdll, "RtlGetVersion"))))
            get(&version);
    }
    std::string text = "Windows " + std::to_string(version.dwMajorVersion) + "." +
                       std::to_string(version.dwMinorVersion) + " build " +
                       std::to_string(version.dwBuildNumber);
    if (HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll")) {
        using WineVersion = const char *(*)();
        // Only Wine's ntdll exports this function, so finding it tells that the program runs under
        // Wine.
        if (auto wine = reinterpret_cast<WineVersion>(
                reinterpret_cast<void *>(::GetProcAddress(ntdll, "wine_get_version"))))
            text += std::string(" (Wine ") + wine() + ")";
    }
    return text;
#else
    utsname name{};
    if (::uname(&name) != 0)
        return "POSIX";
    return std::string(name.sysname) + " " + name.release + " " + name.machine;
#endif
}

} // namespace

CheckSystem MachineCheckSystem(SimPortOpener openSim)
{
    // Connects the check to the real machine. A replacement may leave listPorts,
    // adaptersWithoutPort and adapterDetails empty, as the checker tests them before calling, but
    // a check of a real port needs devicePath and open.
    CheckSystem system;
    system.devicePath = DevicePathForPort;
    system.open = MakePortOpener(std::move(openSim));
    system.listPorts = [] { return ListSerialPorts(); };
    system.adaptersWithoutPort = [] { return UsbAdaptersWithoutPort(); };
    system.adapterDetails = [](const SerialPortInfo &port) { return ReadAdapterDetails(port); };
    return system;
}

CheckResult RunConnectionCheck(const CheckRequest &request, const CheckSystem &system)
{
    // The checker lives just for this call, so its references to request and system stay valid.
    // The call returns when the check has ended; progress comes through request.onStep in between.
    return Checker(request, system).run();
}

std::string StepTitle(CheckStepId id, Lang lang)
{
    // The titles are in the order of the step ids; a new step needs its title at the same place.
    return kStepTitles[std::size_t(id)].pick(lang);
}

std::string StateWord(StepState state, Lang lang)
{
    switch (state) {
    case StepState::Waiting:
        return kStateWaiting.pick(lang);
    case StepState::Running:
        return kStateRunning.pick(lang);
    case StepState::Ok:
        return kStateOk.pick(lang);
    case StepState::Failed:
        return kStateFailed.pick(lang);
    case StepState::Skipped:
        return kStateSkipped.pick(lang);
    }
    return {};
}

std::string VerdictLine(Verdict verdict, Lang lang)
{
    // Gives the sentence with its placeholders unfilled. The filled text of a finished check is in
    // CheckResult::verdictText.
    return TextsOf(verdict).line.pick(lang);
}

std::string HexBytes(const std::vector<std::uint8_t> &bytes, std::size_t limit)
{
    if (bytes.empty())
        return "(none)";
    std::string text;
    // With a limit of 16, an answer of 20 bytes gives 16 pairs and " ..." to show that something
    // was cut off.
    for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
        text += (text.empty() ? "" : " ") + std::string(hex);
    }
    if (bytes.size() > limit)
        text += " ...";
    return text;
}

std::string StepLines(const CheckStep &step, Lang lang)
{
    // The states' words line up: "ok      ", "failed  ", "skipped ".
    std::size_t width = 0;
    // Widths are counted in bytes of UTF-8. In English the longest of the three is "skipped" with
    // 7; the Chinese words are two characters of three bytes each, so they are equally long and
    // need no padding.
    for (StepState state : {StepState::Ok, StepState::Failed, StepState::Skipped})
        width = std::max(width, StateWord(state, lang).size());
    std::string state = StateWord(step.state, lang);
    // The max keeps resize() from cutting a state word that is longer than the three measured,
    // which in UTF-8 could split a character.
    state.resize(std::max(width, state.size()), ' ');
    std::string out = state + "  " + StepTitle(step.id, lang) + "\n";
    // Details are indented by width + 4. In English that is column 11, two further in than the
    // title, which starts after the 7 of the state word and two spaces.
    for (const std::string &line : step.details)
        out += std::string(width + 4, ' ') + line + "\n";
    return out;
}

std::string CheckSummary(const CheckResult &result, Lang lang)
{
    std::string out;
    for (const CheckStep &s : result.steps)
        out += StepLines(s, lang);
    out += "\n" + result.verdictText + "\n";
    if (!result.advice.empty())
        out += result.advice + "\n";
    return out;
}

// Puts the whole check into one text to pass on: program, system, ports, then each step with its
// details and the bytes exchanged. The details and exchange names were worded in the request's
// language while the check ran, so lang should be the same one, or the report mixes languages.
std::string ConnectionReport(const CheckResult &result, const std::string &program, Lang lang)
{
    std::string out = std::string(kReportTitle.pick(lang)) + "\n\n";
    out += Fill(kReportProgram.pick(lang), program, ProgramVersion()) + "\n";
    out += Fill(kReportSystem.pick(lang), SystemName()) + "\n";
    out += Fill(kReportPort.pick(lang), result.port, result.device,
                ModelInfoFor(result.model).program) +
           "\n\n";
    out += std::string(kReportPorts.pick(lang)) + "\n";
    if (result.ports.empty())
        out += std::string(kReportNone.pick(lang)) + "\n";
    for (const SerialPortInfo &port : result.ports)
        out += "  " + PortLine(port, lang) + "\n";
    out += "\n" + std::string(kReportSteps.pick(lang)) + "\n";
    for (const CheckStep &s : result.steps) {
        out += "[" + StateWord(s.state, lang) + "] " + StepTitle(s.id, lang) + "\n";
        for (const std::string &line : s.details)
            out += "    " + line + "\n";
        for (const CheckExchange &e : s.exchanges) {
            auto hex = [lang](const std::vector<std::uint8_t> &bytes) {
                // The empty case is handled here because HexBytes() writes its "(none)" in English
                // only.
                return bytes.empty() ? std::string(kReportNoBytes.pick(lang)) : HexBytes(bytes);
            };
            out += "    " + e.what + kReportColon.pick(lang) + kReportSent.pick(lang) + " " +
                   hex(e.sent) + kReportSeparator.pick(lang) + kReportReceived.pick(lang) + " " +
                   hex(e.received) + "\n";
        }
    }
    out += "\n" + Fill(kReportVerdict.pick(lang), result.verdictText) + "\n";
    if (!result.advice.empty())
        out += Fill(kReportAdvice.pick(lang), result.advice) + "\n";
    char seconds[32];
    // The time is rounded to hundredths before it goes into the text, as Fill() is given texts.
    std::snprintf(seconds, sizeof seconds, "%.2f", result.seconds);
    out += Fill(kReportTime.pick(lang), seconds) + "\n";
    return out;
}

} // namespace norvik
