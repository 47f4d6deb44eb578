// SPDX-License-Identifier: GPL-3.0-or-later
// Saves the README's pictures of the main window, as the program shows them at 1024 x 768 on a
// demonstration plan, as PNG files in the directory given: main-window-en.png, -zh.png,
// grid-editing-en.png (the tone list dropped), progress-en.png, -zh.png (a read from the
// virtual radio under way) and language-switch-zh.png (after View > Switch to Chinese). Run
// under a real or virtual X server: main_window_screenshots DATA_DIR OUTPUT_DIR.
#include "CommandIds.h"
#include "GuiRecorders.h"
#include "app/ProgramApp.h"
#include "document/ProgramDoc.h"
#include "frame/MainFrame.h"
#include "grid/MSFlexGrid.h"
#include "sim/DemoPlan.h"
#include "transfer/ProgressDlg.h"
#include "transfer/TransferController.h"
#include "view/ProgramView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// The screen under the main window, popups and dialogs included.
bool shoot(CMainFrame *frame, const QString &path)
{
    QTest::qWait(300);
    const QRect area = frame->frameGeometry();
    const QPixmap shot =
        frame->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    const bool saved = shot.save(path);
    std::printf("%s %s\n", saved ? "saved" : "FAILED", qPrintable(path));
    return saved;
}

struct Run
{
    QTemporaryDir tmp;
    std::unique_ptr<CProgramApp> app;
    CMainFrame *frame = nullptr;

    Run(const QString &dataDir, const QString &locale)
    {
        const QString plan = tmp.filePath(QStringLiteral("demo.nvk"));
        const std::vector<std::uint8_t> demo = norvik::DemoImage(norvik::RadioModel::Norvik);
        QFile file(plan);
        if (file.open(QIODevice::WriteOnly))
            file.write(reinterpret_cast<const char *>(demo.data()), qint64(demo.size()));
        file.close();
        StartupOptions options;
        options.programPath = tmp.filePath(QStringLiteral("norvik"));
        options.localeName = locale;
        options.dataDir = dataDir;
        options.configDir = tmp.filePath(QStringLiteral("config"));
        options.arguments = QStringList{plan};
        app = std::make_unique<CProgramApp>(options);
        if (!app->InitInstance())
            return;
        frame = app->mainFrame();
        frame->move(0, 0);
        if (!QTest::qWaitForWindowExposed(frame))
            frame = nullptr;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Norvik"));
    if (argc < 3) {
        std::fprintf(stderr, "usage: main_window_screenshots DATA_DIR OUTPUT_DIR\n");
        return 1;
    }
    const QString dataDir = QString::fromLocal8Bit(argv[1]);
    const QDir out(QString::fromLocal8Bit(argv[2]));
    norvik::test::MessageRecorder answers; // Yes to the language switch
    answers.answers = {QMessageBox::Yes};
    bool ok = true;

    for (const QString &lang : {QStringLiteral("en"), QStringLiteral("zh")}) {
        Run run(dataDir,
                lang == QLatin1String("en") ? QStringLiteral("en_US") : QStringLiteral("zh_CN"));
        if (!run.frame)
            return 1;
        ok = shoot(run.frame, out.filePath(QStringLiteral("main-window-%1.png").arg(lang))) && ok;

        CProgramView *view = run.frame->GetActiveView();
        if (lang == QLatin1String("en")) {
            // The tone list dropped over channel 6.
            CMSFlexGrid *grid = view->grid();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(6, 3).center());
            auto *tone = qobject_cast<QComboBox *>(view->EditorForColumn(3));
            tone->showPopup();
            ok = shoot(run.frame, out.filePath(QStringLiteral("grid-editing-en.png"))) && ok;
            tone->hidePopup();
            QTest::keyClick(tone->lineEdit(), Qt::Key_Escape);
        }

        // A read from the virtual radio, halfway.
        run.frame->transfers()->OnSelectPort(QStringLiteral("sim"));
        run.frame->action(ID_RADIO_READ)->trigger();
        CProgressDlg *progress = run.frame->transfers()->progressDialog();
        QTest::mouseClick(progress->startButton(), Qt::LeftButton);
        ok = QTest::qWaitFor([&] { return progress->progressBar()->value() >= 150; }, 20000) && ok;
        ok = shoot(run.frame, out.filePath(QStringLiteral("progress-%1.png").arg(lang))) && ok;
        QTest::mouseClick(progress->cancelButton(), Qt::LeftButton);
        ok = QTest::qWaitFor([&] { return !progress->isVisible(); }, 5000) && ok;

        if (lang == QLatin1String("en")) {
            run.frame->action(ID_VIEW_SWITCH_LANGUAGE)->trigger();
            ok = shoot(run.frame, out.filePath(QStringLiteral("language-switch-zh.png"))) && ok;
        }
        run.frame->GetDocument()->SetModifiedFlag(false);
    }
    return ok ? 0 : 1;
}
