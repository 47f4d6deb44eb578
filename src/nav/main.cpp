// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/NavApp.h"
#include "frame/ProgramMain.h"

int main(int argc, char *argv[])
{
    // The runner's return value becomes the exit code of the process.
    return RunDesktopProgramOf<CNavApp>(argc, argv, norvik::RadioModel::Nav);
}
