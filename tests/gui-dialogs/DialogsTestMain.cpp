// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogTestSupport.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int status = 0;
    status |= runOptionalFeaturesDlgTests(argc, argv);
    status |= runSideKeyDlgTests(argc, argv);
    return status;
}
