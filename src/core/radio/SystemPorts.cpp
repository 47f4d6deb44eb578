// SPDX-License-Identifier: GPL-3.0-or-later
// The texts about ports that are the same on every system.
#include "radio/SystemPorts.h"

#include "text/Fill.h"

namespace norvik {

namespace {

// %1: the adapters, "QinHeng Electronics USB Serial (1a86:7523)".
constexpr BiText kAdaptersWithoutPort{
    "A USB serial adapter is plugged in (%1), but no serial port appeared for it. On Linux the "
    "usual causes are brltty, the braille display service, which takes CH340 adapters (remove "
    "it: sudo apt remove brltty), and ModemManager, which probes new ports for a modem (wait a "
    "few seconds, or stop it: sudo systemctl stop ModemManager). Then unplug the cable and plug "
    "it in again.",
    "已插入 USB 串口适配器（%1），但没有出现对应的串口。在 Linux 上常见的原因是：盲文显示服务 "
    "brltty 会占用 CH340 适配器（卸载它：sudo apt remove brltty）；ModemManager "
    "会探测新串口是否为调制解调器（稍等几秒钟，或停止它：sudo systemctl stop ModemManager）。"
    "然后拔下写频线再重新插上。"};
// %1: the device path.
constexpr BiText kPortGone{
    "There is no port %1 (any more). Check that the programming cable is plugged in, then choose "
    "its port again (Port menu, norvik-cli ports). On Linux, brltty takes CH340 adapters away "
    "(sudo apt remove brltty), and ModemManager may hold a new port for a few seconds (sudo "
    "systemctl stop ModemManager).",
    "串口 %1 不存在（或已消失）。请检查写频线是否插好，然后重新选择它的串口（端口菜单，norvik-cli "
    "ports）。在 Linux 上，brltty 会占用 CH340 适配器（sudo apt remove brltty），ModemManager "
    "可能会占用新串口几秒钟（sudo systemctl stop ModemManager）。"};

// Joined to a description by PortDescription, so it starts in lower case and has no closing stop.
constexpr BiText kNoAccess{
    "no access: add yourself to the dialout group (sudo usermod -aG dialout $USER), then log "
    "in again",
    "无权访问：请把自己加入 dialout 组（sudo usermod -aG dialout $USER），然后重新登录"};

// Joins the parts that are known: "Maker" and "Cable" with ids 1a86 and 7523 give "Maker Cable
// (1a86:7523)", while "Maker" and "Maker Cable" keep the product alone. An empty manufacturer
// counts as a prefix of every product, so the product then stands by itself.
std::string UsbName(const std::string &manufacturer, const std::string &product,
                    const std::string &vendorId, const std::string &productId)
{
    std::string name = manufacturer;
    // Many adapters repeat the maker in the product name ("FTDI" + "FTDI USB Serial").
    if (!product.empty() && product.rfind(manufacturer, 0) != 0)
        name += (name.empty() ? "" : " ") + product;
    else if (!product.empty())
        name = product;
    // The vendor id decides for both: without it the product id is left out too.
    if (!vendorId.empty())
        name += (name.empty() ? "" : " ") + ("(" + vendorId + ":" + productId + ")");
    return name;
}

} // namespace

std::string PortDescription(const SerialPortInfo &info)
{
    // A vendor id marks a USB adapter, whose own names say more than the driver does.
    if (!info.vendorId.empty())
        return UsbName(info.manufacturer, info.product, info.vendorId, info.productId);
    // Windows names every port's device ("Communications Port"); Linux only USB adapters.
    if (!info.product.empty())
        return info.product;
    return info.driver;
}

// Extends the plain description with the access hint. A port with nothing known about it but no
// access gets the hint alone, without the leading "; ".
std::string PortDescription(const SerialPortInfo &info, Lang lang)
{
    std::string text = PortDescription(info);
    if (info.accessDenied)
        text += (text.empty() ? "" : "; ") + std::string(kNoAccess.pick(lang));
    return text;
}

// Puts all adapters into the single %1 of the message, separated by ", ".
std::string AdaptersWithoutPortText(const std::vector<UsbSerialAdapter> &adapters, Lang lang)
{
    // The empty text tells the caller that there is nothing to report.
    if (adapters.empty())
        return {};
    std::string names;
    for (const UsbSerialAdapter &a : adapters)
        names += (names.empty() ? "" : ", ") +
                 UsbName(a.manufacturer, a.product, a.vendorId, a.productId);
    return Fill(kAdaptersWithoutPort.pick(lang), names);
}

// PortOpenFailureText adds this when the open result is marked missing; device is shown as given.
std::string PortGoneText(const std::string &device, Lang lang)
{
    return Fill(kPortGone.pick(lang), device);
}

} // namespace norvik
