// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/ProgramVersion.h"

#ifndef NORVIK_VERSION
#error "the build defines NORVIK_VERSION, the project's version"
#endif

namespace norvik {

// Hands out the version the build compiled in and sets it into the --version text, so both always
// agree.
const char *ProgramVersion()
{
    return NORVIK_VERSION;
}

std::string VersionText(const std::string &program)
{
    // The text brings its own closing line break, so a caller prints it as it is.
    return program + " " + ProgramVersion() +
           "\nCopyright (C) the Norvik developers.\n"
           "License GPL-3.0-or-later: GNU GPL version 3 or later "
           "<https://www.gnu.org/licenses/gpl-3.0.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

} // namespace norvik
