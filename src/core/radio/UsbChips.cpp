// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/UsbChips.h"

#include <algorithm>
#include <string>

namespace norvik {

namespace {

// Turns an adapter's USB ids and Windows problem codes into advice for the user, in English and
// Chinese. The notes below are attached to rows of one constant table, which FindUsbChip searches
// from top to bottom and UsbChips hands out whole. ProblemCodeText works apart from that table: it
// looks a code up in a list of its own and builds a general sentence for codes the list lacks.
// Nothing here talks to a device or keeps changing state, so the results depend on the arguments
// alone.
constexpr BiText kCh340Notes{
    "CH340/CH341 cables: on Linux the ch341 driver is built in, but brltty, the braille display "
    "service, takes these adapters away (sudo apt remove brltty). On Windows 10 and later the "
    "driver comes with Windows Update; older Windows needs the chip maker's CH341SER driver. "
    "Cheap cables with this chip are often loose in the radio's socket: push the plug in until it "
    "clicks.",
    "CH340/CH341 写频线：Linux 内置 ch341 驱动，但盲文显示服务 brltty 会占用这类适配器（sudo apt "
    "remove brltty）。Windows 10 及更新版本可通过 Windows 更新获得驱动；较旧的 Windows "
    "需要安装芯片厂商的 CH341SER 驱动。这种芯片的廉价写频线插头常常插不紧：请把插头插到底，直到听到"
    "卡入声。"};
// The code 10 described here is also explained in ProblemCodeText, whose entry names PL2303 clones
// too; keep the two in agreement when either changes.
constexpr BiText kPl2303Notes{
    "PL2303 cables: many are clones or discontinued chips (PL2303HXA, PL2303XA). Prolific's "
    "Windows drivers since about 2012 refuse them: the Device Manager shows code 10 and a name "
    "such as \"PHASED OUT\" or \"please contact your supplier\". On Windows, choose an older "
    "driver that still takes the chip (Device Manager, Update driver, Browse my computer, Let me "
    "pick; version 3.3.2.102 is the one usually kept for these chips), or use a cable with "
    "another chip. Linux's pl2303 driver takes clones as they are.",
    "PL2303 写频线：很多是仿制芯片或已停产的芯片（PL2303HXA、PL2303XA）。Prolific 约 2012 "
    "年以后的 Windows 驱动会拒绝它们：设备管理器显示代码 10，名称中出现 “PHASED OUT” 或 “please "
    "contact your supplier”。在 Windows 上，请选择仍支持该芯片的旧版驱动（设备管理器 > "
    "更新驱动程序 > "
    "浏览我的电脑 > 让我从列表中选取；这类芯片通常保留 3.3.2.102 "
    "版），或换用其他芯片的写频线。Linux "
    "的 pl2303 驱动可直接使用仿制芯片。"};
// Used for every FTDI product id except 0000, which has its own row and its own notes.
constexpr BiText kFtdiNotes{
    "FTDI cables: genuine chips work with the drivers Linux and Windows bring. Counterfeit ones "
    "do not always: a Windows driver of 2014 set their product id to 0000, so that no driver "
    "takes them any more, and the drivers of 2016 (2.12) send the text \"NON GENUINE DEVICE "
    "FOUND!\" instead of the radio's data. If the answers look like that text, use an older "
    "driver (2.10) or a cable with another chip.",
    "FTDI 写频线：正品芯片使用 Linux 和 Windows 自带的驱动即可。仿制芯片则不一定：2014 年的一个 "
    "Windows 驱动把它们的产品 ID 改成了 0000，之后任何驱动都不再接管它们；2016 年的驱动（2.12）"
    "会发送文字 “NON GENUINE DEVICE FOUND!” "
    "代替对讲机的数据。如果收到的应答像这段文字，请使用旧版驱动"
    "（2.10）或换用其他芯片的写频线。"};
// Reached only through the exact pair 0403 and 0000. The advice differs from the general FTDI
// notes because the adapter has to get a driver again before any data can flow.
constexpr BiText kFtdiBrickedNotes{
    "This FTDI adapter reports the product id 0000: a counterfeit chip that a Windows driver "
    "disabled. No driver takes it as it is. On Linux it works again when the ftdi_sio driver is "
    "told the id (echo 0403 0000 | sudo tee /sys/bus/usb-serial/drivers/ftdi_sio/new_id); on "
    "Windows its id can be written back with FTDI's FT_PROG tool. A cable with another chip is "
    "the lasting cure.",
    "这个 FTDI 适配器的产品 ID 为 0000：这是被 Windows "
    "驱动停用的仿制芯片，任何驱动都不会直接接管它。"
    "在 Linux 上，把该 ID 告诉 ftdi_sio 驱动后即可再次使用（echo 0403 0000 | sudo tee "
    "/sys/bus/usb-serial/drivers/ftdi_sio/new_id）；在 Windows 上可用 FTDI 的 FT_PROG 工具写回其 "
    "ID。长久之计是换用其他芯片的写频线。"};
constexpr BiText kCp210xNotes{
    "CP210x cables: the cp210x driver is built into Linux, and Windows 10 and later bring one; "
    "older Windows needs Silicon Labs' VCP driver. These chips rarely cause trouble: when the "
    "radio does not answer, look at the plug and the radio first.",
    "CP210x 写频线：Linux 内置 cp210x 驱动，Windows 10 及更新版本自带驱动；较旧的 Windows 需要 "
    "Silicon Labs 的 VCP 驱动。这类芯片很少出问题：对讲机不应答时，请先检查插头和对讲机。"};

// Order matters, because the first matching row wins. A row with nullptr as product takes whatever
// is left of its vendor, so it must follow that vendor's exact rows: with the general 0403 row
// first, an adapter 0403:0000 would be reported as plain FTDI and lose its faulty mark. Ids must
// be written in lower case, since the search lowers only its arguments. The three 1a86 rows share
// one text, so an edit to it shows for all of them.
constexpr UsbChip kChips[] = {
    {"1a86", "7523", "CH340", kCh340Notes},
    {"1a86", "5523", "CH341", kCh340Notes},
    {"1a86", nullptr, "CH34x", kCh340Notes},
    {"067b", nullptr, "PL2303", kPl2303Notes},
    {"0403", "0000", "FTDI (product id 0000)", kFtdiBrickedNotes, true},
    {"0403", nullptr, "FTDI", kFtdiNotes},
    {"10c4", nullptr, "CP210x", kCp210xNotes},
};

std::string lower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char above 0x7F can become.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

// The span views the static table, so it stays valid for the whole run and the caller owns
// nothing.
std::span<const UsbChip> UsbChips()
{
    return kChips;
}

// Compares the ids as text, so they need the table's form of four hex digits without a 0x prefix.
// The returned pointer refers to the static table and must not be freed.
const UsbChip *FindUsbChip(const std::string &vendorId, const std::string &productId)
{
    const std::string vid = lower(vendorId);
    const std::string pid = lower(productId);
    for (const UsbChip &chip : kChips) {
        // The nullptr test has to come before the comparison, as a std::string cannot be compared
        // with a null pointer. For example, 1A86:55D4 is lowered to 1a86:55d4, fails the 7523 and
        // 5523 rows and stops at CH34x. An empty product id ends at the vendor's general row in
        // the same way.
        if (vid == chip.vendorId && (!chip.productId || pid == chip.productId))
            return &chip;
    }
    return nullptr;
}

// Searches the list for the exact code and falls back to a sentence that carries the bare number,
// so every code except 0 yields some text.
std::string ProblemCodeText(unsigned code, Lang lang)
{
    struct Problem
    {
        unsigned code;
        BiText text;
    };
    // Built once, on the first call. The codes are distinct, so their order has no effect; the
    // number is repeated inside both texts and must be changed along with the code field.
    static const Problem kProblems[] = {
        {1,
         {"This device is not configured correctly (Code 1): reinstall its driver.",
          "该设备配置不正确（代码 1）：请重新安装其驱动。"}},
        {10,
         {"This device cannot start (Code 10): its driver refused it. With PL2303 cables this is "
          "how current drivers refuse clone chips.",
          "该设备无法启动（代码 10）：驱动拒绝了它。对于 PL2303 "
          "写频线，这是新版驱动拒绝仿制芯片的表现。"}},
        {18,
         {"Reinstall the drivers for this device (Code 18).",
          "请重新安装此设备的驱动（代码 18）。"}},
        {22,
         {"This device is disabled (Code 22): enable it in the Device Manager.",
          "该设备已被禁用（代码 22）：请在设备管理器中启用它。"}},
        {28,
         {"The drivers for this device are not installed (Code 28): install the driver of the "
          "cable's chip.",
          "该设备的驱动未安装（代码 28）：请安装写频线芯片的驱动。"}},
        {31,
         {"This device is not working properly (Code 31): Windows cannot load its driver.",
          "该设备工作不正常（代码 31）：Windows 无法加载其驱动。"}},
        {39,
         {"Windows cannot load the driver for this device (Code 39): it may be damaged or "
          "missing; reinstall it.",
          "Windows 无法加载此设备的驱动（代码 39）：驱动可能已损坏或缺失，请重新安装。"}},
        {43,
         {"Windows has stopped this device because it reported problems (Code 43): unplug the "
          "cable and plug it in again; if it stays, the adapter or its chip is faulty.",
          "Windows 已停止该设备，因为它报告了问题（代码 43）：请拔下写频线再插上；如果仍然如此，"
          "说明适配器或其芯片有故障。"}},
        {45,
         {"This device is not connected (Code 45): plug the cable in.",
          "该设备未连接（代码 45）：请插上写频线。"}},
        {52,
         {"Windows cannot verify the digital signature of this device's driver (Code 52): "
          "install a signed driver from the chip's maker.",
          "Windows 无法验证此设备驱动的数字签名（代码 52）：请安装芯片厂商的已签名驱动。"}},
    };
    // DetailsOfDevice stores 0 when Windows flags no problem. Without this early return such a
    // device would get the fallback text with "Code 0".
    if (code == 0)
        return {};
    for (const Problem &p : kProblems) {
        if (p.code == code)
            return p.text.pick(lang);
    }
    // Code 24, for instance, is not in the list and gives "The Device Manager reports a problem
    // with this device (Code 24)." Any language other than English gets the Chinese sentence.
    return lang == Lang::English
               ? "The Device Manager reports a problem with this device (Code " +
                     std::to_string(code) + ")."
               : "设备管理器报告此设备有问题（代码 " + std::to_string(code) + "）。";
}

} // namespace norvik
