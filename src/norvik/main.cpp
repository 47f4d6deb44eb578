// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramApp.h"
#include "frame/ProgramMain.h"

// Starts the shared desktop program with CProgramApp and returns its result as exit code.
int main(int argc, char *argv[])
{
    return RunDesktopProgramOf<CProgramApp>(argc, argv, norvik::RadioModel::Norvik);
}
