// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogTestSupport.h"

#include <QApplication>

#include <cstring>
#include <vector>

// Runs every test class, or the one named by the first argument (CTest runs each on its own);
// the remaining arguments go to Qt Test.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const char *only = nullptr;
    std::vector<char *> args(argv, argv + argc);
    if (argc > 1 && (std::strcmp(argv[1], "OptionalFeaturesDlgTest") == 0 ||
                     std::strcmp(argv[1], "SideKeyDlgTest") == 0)) {
        only = argv[1];
        args.erase(args.begin() + 1);
    }
    const int count = int(args.size());
    auto wanted = [only](const char *name) { return !only || std::strcmp(only, name) == 0; };
    int status = 0;
    if (wanted("OptionalFeaturesDlgTest"))
        status |= runOptionalFeaturesDlgTests(count, args.data());
    if (wanted("SideKeyDlgTest"))
        status |= runSideKeyDlgTests(count, args.data());
    return status;
}
