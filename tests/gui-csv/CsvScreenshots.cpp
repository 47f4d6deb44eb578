// SPDX-License-Identifier: GPL-3.0-or-later
// Saves the README's picture of File > Import Channels...: the report of the README's example
// file read into a norvik plan whose band is 400-480 MHz, as csv-import-en.png and -zh.png in the
// directory given. Run under a real or virtual X server: csv_screenshots DATA_DIR OUTPUT_DIR.
#include "CommandIds.h"
#include "GuiRecorders.h"
#include "app/ProgramApp.h"
#include "frame/MainFrame.h"
#include "sim/DemoPlan.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// Takes the program through one import per language, en and then zh, in a fresh temporary
// directory that holds a demo plan and this CSV text. The plan is passed as a program argument,
// the file dialog is answered with the CSV's path, and a timer set before the import command fires
// while the report dialog is up, grabs the screen and closes the dialog with Enter. The flag ok is
// shared by main and the timer's lambda and decides the exit code.
const char kExample[] =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment\n"
    "1,PMR-1,446.006250,,0.000000,TSQL,88.5,67.0,023,NN,023,Tone->Tone,NFM,6.25,,Low,\n"
    "2,RPT-A,439.125000,-,7.600000,Tone,123.0,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,club "
    "repeater\n"
    "3,site1,451.200000,,0.000000,DTCS,88.5,88.5,754,RN,023,Tone->Tone,FM,5.00,S,5.0W,\n"
    "4,CROSS,145.500000,split,433.500000,Cross,88.5,88.5,023,NN,131,->DTCS,FM,5.00,,High,\n"
    "5,RXONLY,470.000000,off,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,Low,\n";

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // A short write counts as a failure too. The file is closed when it goes out of scope, so the
    // program can read it as soon as this has returned true.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Norvik"));
    if (argc < 3) {
        std::fprintf(stderr, "usage: csv_screenshots DATA_DIR OUTPUT_DIR\n");
        return 1;
    }
    const QString dataDir = QString::fromLocal8Bit(argv[1]);
    const QDir out(QString::fromLocal8Bit(argv[2]));
    bool ok = true;
    for (const QString &lang : {QStringLiteral("en"), QStringLiteral("zh")}) {
        QTemporaryDir tmp;
        const QString plan = tmp.filePath(QStringLiteral("demo.nvk"));
        const std::vector<std::uint8_t> demo = norvik::DemoImage(norvik::RadioModel::Norvik);
        const QString csv = tmp.filePath(QStringLiteral("plan.csv"));
        if (!writeFile(plan, QByteArray(reinterpret_cast<const char *>(demo.data()),
                                        qsizetype(demo.size()))) ||
            !writeFile(csv, kExample))
            return 1;
        StartupOptions options;
        options.programPath = tmp.filePath(QStringLiteral("norvik"));
        options.localeName =
            lang == QLatin1String("en") ? QStringLiteral("en_US") : QStringLiteral("zh_CN");
        options.dataDir = dataDir;
        options.configDir = tmp.filePath(QStringLiteral("config"));
        options.arguments = QStringList{plan};
        // Declared after tmp and so destroyed before it: the program is gone when the directory
        // with its plan and configuration is removed.
        auto program = std::make_unique<CProgramApp>(options);
        if (!program->InitInstance())
            return 1;
        CMainFrame *frame = program->mainFrame();
        frame->move(0, 0);
        if (!QTest::qWaitForWindowExposed(frame))
            return 1;
        norvik::test::FileDialogRecorder files;
        files.answers.push_back(csv);
        const QString path = out.filePath(QStringLiteral("csv-import-%1.png").arg(lang));
        // Has to be started before trigger(), which comes back only once the dialog is closed. The
        // lambda refers to locals of this pass, so it relies on running within that call.
        QTimer::singleShot(800, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog) {
                ok = false;
                return;
            }
            // Window 0 is the whole desktop, so the dialog lying over the frame gets into the
            // picture; frame->grab() would give the frame alone.
            const QRect area = frame->frameGeometry();
            const QPixmap shot =
                frame->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
            const bool saved = shot.save(path);
            std::printf("%s %s\n", saved ? "saved" : "FAILED", qPrintable(path));
            // Keeps an earlier failure: with en failed and zh saved, ok stays false and the exit
            // code is 1.
            ok = saved && ok;
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        frame->action(ID_FILE_IMPORT_CHANNELS)->trigger();
        frame->GetDocument()->SetModifiedFlag(false);
    }
    return ok ? 0 : 1;
}
