// SPDX-License-Identifier: GPL-3.0-or-later
// The version and the licence every program of the family reports: the same version, from the
// build, in norvik, norvik-nav, norvik-cli and norvik-sim (--version, the About box).
#pragma once

#include "text/Language.h"

#include <string>

namespace norvik {

// "0.1.0": the project's version of this build.
const char *ProgramVersion();

inline constexpr BiText kLicenceNotice{
    "This is free software under the GNU General Public License, version 3 or (at your option) "
    "any later version (GPL-3.0-or-later). There is NO WARRANTY, to the extent permitted by law.",
    "本程序是自由软件，按 GNU 通用公共许可证第 3 版或（由您选择）任何更新的版本"
    "（GPL-3.0-or-later）发布。在法律允许的范围内，不提供任何担保。"};

// What --version prints: "PROGRAM VERSION", the copyright and the licence, one per line.
std::string VersionText(const std::string &program);

} // namespace norvik
