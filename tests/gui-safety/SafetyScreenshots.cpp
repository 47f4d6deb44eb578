// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the safe-programming windows of both programs in both languages, for the README
// and for looking at them: the Program menu with the write settings, Open Backup, the
// Compare With window and the progress dialog in a step of a safe write, saved as
// safety-<window>-<program>-<en|zh>.png in the directory given. Run under a real or virtual X
// server: safety_screenshots NORVIK_DATA_DIR NAV_DATA_DIR OUTPUT_DIR. The backups shown are made
// in a scratch data folder.
#include "CommandIds.h"
#include "GuiRecorders.h"
#include "ScratchDataHome.h"
#include "app/NavApp.h"
#include "app/ProgramApp.h"
#include "frame/MainFrame.h"
#include "grid/ChannelTable.h"
#include "grid/ChannelView.h"
#include "grid/FrequencyEntry.h"
#include "safety/Backups.h"
#include "safety/CompareDlg.h"
#include "sim/DemoPlan.h"
#include "transfer/ProgressDlg.h"
#include "transfer/TransferController.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Returns true only when the file opened and every byte was accepted, so a short write counts as a
// failure; a file already at path is replaced.
bool writeFile(const QString &path, const Bytes &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size())) ==
               qint64(bytes.size());
}

// The demonstration plan with a few channels changed, as a dealer's next plan might be.
Bytes changedPlan(norvik::RadioModel model)
{
    // The demo image goes into a grid, is edited there as cell text and is written back over the
    // same image, so the result differs from the demo only through the table.
    Bytes image = norvik::DemoImage(model);
    norvik::ChannelTable table(norvik::GridFor(model));
    norvik::ImageToGrid(image, table, norvik::Lang::English);
    table.setText(2, 1, "446.01875");
    table.setText(2, 2, "446.01875");
    table.setText(5, 3, "88.5");
    // Row 9 is emptied before it is filled, so no text of the demo channel is left beside the new
    // frequencies. Column 0 is skipped.
    for (int col = 1; col < table.cols(); ++col)
        table.setText(9, col, "");
    table.setText(9, 1, "462.56250");
    table.setText(9, 2, "462.56250");
    norvik::FillNewChannel(table, 9, norvik::Lang::English, true);
    norvik::GridToImage(table, image);
    return image;
}

// Waits 200 ms with the event loop running, so that a window just shown can lay itself out and
// paint before it is grabbed. A failed save is reported on stderr and returned, and the caller
// carries on.
bool save(QWidget *widget, const QString &path)
{
    QTest::qWait(200);
    const bool ok = widget->grab().save(path);
    std::fprintf(stderr, "%s %s\n", ok ? "saved" : "FAILED", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: safety_screenshots NORVIK_DATA_DIR NAV_DATA_DIR OUTPUT_DIR\n");
        return 1;
    }
    // The directory has to exist already: nothing here creates it, and saving into a missing one
    // fails.
    const QDir out(QString::fromLocal8Bit(argv[3]));
    // Declared outside both loops, so the backups written for a model are still there when its
    // second language is run.
    norvik::test::ScratchDataHome dataHome;
    bool ok = true;
    for (const norvik::RadioModel model : {norvik::RadioModel::Norvik, norvik::RadioModel::Nav}) {
        const bool nav = model == norvik::RadioModel::Nav;
        const QString program = nav ? QStringLiteral("nav") : QStringLiteral("norvik");
        const QString suffix = nav ? QStringLiteral("nvn") : QStringLiteral("nvk");
        // Two reads of the radio, a day apart.
        const auto now = std::chrono::system_clock::now();
        const std::string dir = dataHome.backupDir().toStdString();
        // Written once per model, before the language loop, so both languages list the same pair.
        // The times lie 25 hours 55 minutes apart, which always puts them on different dates.
        norvik::WriteBackup(dir, model, "/dev/ttyUSB0", norvik::FreshImageFor(model),
                            now - std::chrono::hours(26));
        norvik::WriteBackup(dir, model, "/dev/ttyUSB0", norvik::DemoImage(model),
                            now - std::chrono::minutes(5));
        for (const QString &lang : {QStringLiteral("en"), QStringLiteral("zh")}) {
            const QString name = program + QLatin1Char('-') + lang;
            // Each run has its own folder for plans and configuration, so no settings pass from
            // one language to the next. It is declared before the application object and therefore
            // removed after it.
            QTemporaryDir tmp;
            const QString plan = tmp.filePath(QStringLiteral("demo.") + suffix);
            const QString next = tmp.filePath(QStringLiteral("next-plan.") + suffix);
            // A failed setup step ends the run at once, while a failed picture only clears ok and
            // lets the others be taken.
            if (!writeFile(plan, norvik::DemoImage(model)) || !writeFile(next, changedPlan(model)))
                return 1;
            StartupOptions options;
            options.programPath =
                tmp.filePath(nav ? QStringLiteral("norvik-nav") : QStringLiteral("norvik"));
            options.localeName =
                lang == QLatin1String("en") ? QStringLiteral("en_US") : QStringLiteral("zh_CN");
            options.dataDir = QString::fromLocal8Bit(argv[nav ? 2 : 1]);
            options.configDir = tmp.filePath(QStringLiteral("config"));
            options.arguments = QStringList{plan};
            // Hides the outer program string from here on; name was built from that string
            // beforehand.
            std::unique_ptr<CAppBase> program;
            if (nav)
                program = std::make_unique<CNavApp>(options);
            else
                program = std::make_unique<CProgramApp>(options);
            if (!program->InitInstance())
                return 1;
            CFrameBase *frame = program->frame();
            frame->move(0, 0);
            if (!QTest::qWaitForWindowExposed(frame))
                return 1;

            // The Program menu.
            QMenu *menu = frame->menus().at(1);
            // popup() returns at once, where exec() would block until the menu closed and leave no
            // chance to grab it.
            menu->popup(frame->mapToGlobal(QPoint(60, 30)));
            // save() stands left of && so that it runs even when ok is already false; the other
            // way round, one failure would skip all later pictures.
            ok = save(menu, out.filePath(QStringLiteral("safety-menu-%1.png").arg(name))) && ok;
            menu->hide();

            // File > Open Backup...
            QTimer::singleShot(500, [&] {
                // Runs inside the dialog's own event loop: the trigger() below does not return
                // while the dialog is open, so the timer has to be set first. That also keeps the
                // locals captured by reference alive.
                if (QWidget *dialog = QApplication::activeModalWidget()) {
                    ok = save(dialog,
                              out.filePath(QStringLiteral("safety-backups-%1.png").arg(name))) &&
                         ok;
                    // Closing the dialog lets the trigger() below return.
                    dialog->close();
                }
            });
            frame->action(ID_FILE_OPEN_BACKUP)->trigger();

            // File > Compare With... the next plan.
            {
                // Answers the action's file dialog with the path of the next plan, and lasts only
                // for this block.
                norvik::test::FileDialogRecorder files;
                files.answers.push_back(next);
                frame->action(ID_FILE_COMPARE)->trigger();
            }
            // This window is not modal, so it is still open after trigger() returns and is looked
            // up among the frame's children.
            if (auto *compare = frame->findChild<CCompareDlg *>()) {
                ok = save(compare,
                          out.filePath(QStringLiteral("safety-compare-%1.png").arg(name))) &&
                     ok;
                compare->close();
            }

            // A write in its last step.
            frame->action(ID_RADIO_WRITE)->trigger();
            if (CProgressDlg *progress = frame->transfers()->progressDialog()) {
                // Start is never pressed, so no transfer runs; the step text and the bar position
                // are set by hand.
                progress->SetStageText(lang == QLatin1String("en")
                                           ? QStringLiteral("Step: reading the radio back to "
                                                            "verify the write")
                                           : QString::fromUtf8("步骤：读回对讲机的数据以校验写入"));
                progress->SetProgressPosition(200);
                ok = save(progress,
                          out.filePath(QStringLiteral("safety-progress-%1.png").arg(name))) &&
                     ok;
                progress->DestroyWindow();
            }
        }
    }
    return ok ? 0 : 1;
}
