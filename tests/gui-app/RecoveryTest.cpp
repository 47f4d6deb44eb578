// SPDX-License-Identifier: GPL-3.0-or-later
// Unsaved work kept through a kill, a crash or a signal, for real: this executable starts itself
// as a program (the real application object of norvik or norvik-nav, its window on the
// offscreen platform, a cell typed with keys), the test sends the signals with kill(2), and a
// new start of the program is asked whether to restore. The child answers message boxes from
// NORVIK_TEST_ANSWERS and prints what it was asked and what it holds on its standard output.
#include "safety/Recovery.h"
#include "GuiRecorders.h"
#include "MessageBox.h"
#include "app/NavApp.h"
#include "app/ProgramApp.h"
#include "document/NavDoc.h"
#include "document/ProgramDoc.h"
#include "files/SafeFiles.h"
#include "frame/AppBase.h"
#include "frame/RecoveryKeeper.h"
#include "grid/ChannelTable.h"
#include "grid/ChannelView.h"
#include "grid/MSFlexGrid.h"
#include "image/ChannelRecord.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <deque>

namespace {

constexpr int kTimeoutMs = 20000;

// --- the program: the child side -------------------------------------------------------------

void print(const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

std::unique_ptr<CAppBase> makeProgram(const QString &model, const QString &home)
{
    QDir(home).mkpath(QStringLiteral("bin"));
    StartupOptions options;
    options.localeName = qEnvironmentVariable("NORVIK_TEST_LOCALE", QStringLiteral("en_US"));
    options.configDir = QDir(home).filePath(QStringLiteral("config"));
    if (model == QLatin1String("nav")) {
        options.programPath = QDir(home).filePath(QStringLiteral("bin/norvik-nav"));
        options.dataDir = QStringLiteral(NAV_TEST_DATA_DIR);
        return std::make_unique<CNavApp>(options);
    }
    options.programPath = QDir(home).filePath(QStringLiteral("bin/norvik"));
    options.dataDir = QStringLiteral(NORVIK_TEST_DATA_DIR);
    return std::make_unique<CProgramApp>(options);
}

CMSFlexGrid *gridOf(CAppBase &app)
{
    return app.frame()->channelView()->grid();
}

// norvik-cli style: "child MODEL ACTION", ACTION edit (type a channel, then run until ended),
// look (start, say what the document holds, close as a user does).
int runChild(int argc, char **argv)
{
    QApplication qapp(argc, argv);
    const QString model = QString::fromLocal8Bit(argv[2]);
    const QString action = QString::fromLocal8Bit(argv[3]);
    std::deque<QString> answers;
    for (const QString &a :
         qEnvironmentVariable("NORVIK_TEST_ANSWERS").split(QLatin1Char(','), Qt::SkipEmptyParts))
        answers.push_back(a);
    norvik::gui::setMessageBoxHook([&answers](const norvik::gui::MessageRequest &request) {
        QString text = request.text;
        print(QStringLiteral("ASKED ") + text.replace(QLatin1Char('\n'), QLatin1Char('|')));
        const QString answer = answers.empty() ? QStringLiteral("ok") : answers.front();
        if (!answers.empty())
            answers.pop_front();
        if (answer == QLatin1String("yes"))
            return QMessageBox::Yes;
        if (answer == QLatin1String("no"))
            return QMessageBox::No;
        if (answer == QLatin1String("cancel"))
            return QMessageBox::Cancel;
        if (answer == QLatin1String("wait")) {
            // Left open, as a user who is not there leaves a question: its own event loop runs
            // until the program ends.
            QEventLoop open;
            open.exec();
            return QMessageBox::Cancel;
        }
        return QMessageBox::Ok;
    });
    QTemporaryDir home;
    std::unique_ptr<CAppBase> app = makeProgram(model, home.path());
    if (!app->InitInstance())
        return 10;
    CMSFlexGrid *grid = gridOf(*app);
    if (!QTest::qWaitForWindowActive(app->frame()))
        return 11;
    if (action == QLatin1String("edit")) {
        // A channel typed as a user types it: a click on its Rx Frequency, digits, Enter.
        grid->SetRow(1);
        grid->SetCol(1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->CellRect(1, 1).center());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("446.1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        const QString file = app->recovery()->filePath();
        QElapsedTimer waited;
        waited.start();
        while (!QFileInfo::exists(file) && waited.elapsed() < kTimeoutMs)
            QTest::qWait(10);
        print(QStringLiteral("READY ") + file);
        const int status = qapp.exec();
        print(QStringLiteral("ENDED %1").arg(status));
        return status;
    }
    print(QStringLiteral("CELL ") + grid->TextMatrix(1, 1));
    print(QStringLiteral("MODIFIED %1").arg(app->imageDocument()->IsModified() ? 1 : 0));
    print(QStringLiteral("PATH ") + app->imageDocument()->GetPathName());
    // Closed as a user closes it; the question about the changes is answered from the script.
    app->frame()->close();
    const QString file = app->recovery()->filePath();
    app.reset();
    print(QStringLiteral("KEPT %1").arg(QFileInfo::exists(file) ? 1 : 0));
    return 0;
}

} // namespace

// --- the test ----------------------------------------------------------------------------------

class RecoveryTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dataHome; // XDG_DATA_HOME of the children
    QString m_output;         // every line the children printed, for the failure messages
    QString m_pending;        // a line not yet ended

    QString recoveryFolder() const
    {
        return QDir(m_dataHome.path()).filePath(QStringLiteral("Norvik/recovery"));
    }

    std::unique_ptr<QProcess> startChild(const QString &model, const QString &action,
                                         const QString &answers, const QString &locale = {})
    {
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dataHome.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("NORVIK_TEST_ANSWERS"), answers);
        if (!locale.isEmpty())
            env.insert(QStringLiteral("NORVIK_TEST_LOCALE"), locale);
        child->setProcessEnvironment(env);
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("child"), model, action});
        return child;
    }

    // Reads the child's output until a line starts with prefix; that line without it, or a
    // null string when the child ended or the time ran out first.
    QString waitForLine(QProcess &child, const QString &prefix)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < kTimeoutMs) {
            const bool ended = child.state() == QProcess::NotRunning;
            m_pending += QString::fromUtf8(child.readAllStandardOutput());
            for (qsizetype end; (end = m_pending.indexOf(QLatin1Char('\n'))) >= 0;) {
                const QString line = m_pending.left(end);
                m_pending.remove(0, end + 1);
                m_output += line + QLatin1Char('\n');
                if (line.startsWith(prefix))
                    return line.mid(prefix.size());
            }
            if (ended)
                return {};
            child.waitForReadyRead(50);
        }
        return {};
    }

    QStringList recoveryFiles() const
    {
        return QDir(recoveryFolder())
            .entryList({QStringLiteral("*.recovery")}, QDir::Files, QDir::Name);
    }

    // A program in this process, its data folder the children's.
    std::unique_ptr<CAppBase> startHere(QTemporaryDir &home)
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome.path()));
        std::unique_ptr<CAppBase> app = makeProgram(QStringLiteral("norvik"), home.path());
        if (!app->InitInstance() || !QTest::qWaitForWindowActive(app->frame()))
            return nullptr;
        return app;
    }

    static void typeIntoCell(CAppBase &app, int row, int col, const QString &text)
    {
        CMSFlexGrid *grid = gridOf(app);
        grid->SetRow(row);
        grid->SetCol(col);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->CellRect(row, col).center());
        if (auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            edit->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }

private slots:
    void init()
    {
        m_output.clear();
        m_pending.clear();
        QDir(recoveryFolder()).removeRecursively();
    }

    // The signals a terminal, a logout and a closed terminal send: the first is a close request
    // that asks about the unsaved channel (answered Cancel: the program goes on); the second
    // ends the program at once. The next start offers the channel back; Yes restores it, and
    // closing with No (a deliberate discard) removes the file.
    void aSignalAsksThenASecondKeepsTheWorkForTheNextStart_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("saveQuestion");
        QTest::addColumn<QString>("restoreQuestion");
        QTest::newRow("norvik SIGTERM") << "norvik" << SIGTERM << "en_US"
                                        << "Save changes"
                                        << "did not end normally the last time";
        QTest::newRow("norvik SIGINT") << "norvik" << SIGINT << "en_US"
                                       << "Save changes"
                                       << "did not end normally the last time";
        QTest::newRow("norvik SIGHUP") << "norvik" << SIGHUP << "en_US"
                                       << "Save changes"
                                       << "did not end normally the last time";
        QTest::newRow("norvik-nav SIGTERM Chinese")
            << "nav" << SIGTERM << "zh_CN" << QString::fromUtf8("保存") //
            << QString::fromUtf8("上次没有正常结束");
        QTest::newRow("norvik-nav SIGINT") << "nav" << SIGINT << "en_US"
                                           << "Save changes"
                                           << "did not end normally the last time";
    }
    void aSignalAsksThenASecondKeepsTheWorkForTheNextStart()
    {
        QFETCH(QString, model);
        QFETCH(int, signalNumber);
        QFETCH(QString, locale);
        QFETCH(QString, saveQuestion);
        QFETCH(QString, restoreQuestion);
        auto program =
            startChild(model, QStringLiteral("edit"), QStringLiteral("cancel,wait"), locale);
        const QString file = waitForLine(*program, QStringLiteral("READY "));
        QVERIFY2(!file.isEmpty(), qPrintable(m_output));
        // Written as soon as the edit settled: the image a save would write, and no file name.
        std::string bytes;
        QVERIFY(!norvik::ReadWholeFile(file.toStdString(), bytes, 1 << 16));
        const norvik::RadioModel radio =
            model == QLatin1String("nav") ? norvik::RadioModel::Nav : norvik::RadioModel::Norvik;
        const auto kept = norvik::ParseRecoveryFile(bytes, radio);
        QVERIFY(kept);
        QCOMPARE(QString::fromStdString(
                     norvik::ImageTable(norvik::GridFor(radio), kept->image, norvik::Lang::English)
                         .text(1, 1)),
                 QStringLiteral("446.10000"));
        QCOMPARE(kept->documentPath, std::string());

        // Cancel: the program goes on, and the next signal asks again.
        for (int request = 0; request < 2; ++request) {
            ::kill(pid_t(program->processId()), signalNumber);
            QVERIFY2(waitForLine(*program, QStringLiteral("ASKED ")).contains(saveQuestion),
                     qPrintable(m_output));
            QTest::qWait(100);
            QCOMPARE(program->state(), QProcess::Running);
        }
        // A signal while the question is open ends the program at once.
        ::kill(pid_t(program->processId()), signalNumber);
        QVERIFY(program->waitForFinished(kTimeoutMs));
        QCOMPARE(program->exitStatus(), QProcess::CrashExit);
        QVERIFY(QFileInfo::exists(file));

        auto next = startChild(model, QStringLiteral("look"), QStringLiteral("yes,no"), locale);
        const QString offered = waitForLine(*next, QStringLiteral("ASKED "));
        QVERIFY2(offered.contains(restoreQuestion), qPrintable(m_output));
        QCOMPARE(waitForLine(*next, QStringLiteral("CELL ")), QStringLiteral("446.10000"));
        QCOMPARE(waitForLine(*next, QStringLiteral("MODIFIED ")), QStringLiteral("1"));
        // Closing asks about the restored changes; No discards them, and the file with them.
        QVERIFY2(waitForLine(*next, QStringLiteral("ASKED ")).contains(saveQuestion),
                 qPrintable(m_output));
        QCOMPARE(waitForLine(*next, QStringLiteral("KEPT ")), QStringLiteral("0"));
        QVERIFY(next->waitForFinished(kTimeoutMs));
        QCOMPARE(next->exitCode(), 0);
        QVERIFY2(recoveryFiles().isEmpty(), qPrintable(recoveryFiles().join(QLatin1Char(' '))));
    }

    // The file follows the document: written when an edit settles (with the document's file
    // once it has one), gone after Save, back with the next edit, gone again when Undo returns
    // to what the file holds.
    void theFileFollowsEditsSavesAndUndo()
    {
        QTemporaryDir home;
        norvik::test::MessageRecorder boxes;
        norvik::test::FileDialogRecorder files;
        std::unique_ptr<CAppBase> app = startHere(home);
        QVERIFY(app);
        const QString recovery = app->recovery()->filePath();
        QVERIFY(!recovery.isEmpty());
        QVERIFY(!QFileInfo::exists(recovery));
        typeIntoCell(*app, 1, 1, QStringLiteral("446.1"));
        QTRY_VERIFY(QFileInfo::exists(recovery));

        const QString saved = home.filePath(QStringLiteral("plan.nvk"));
        files.answers.push_back(saved);
        QTest::keyClick(app->frame(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(files.asked.size(), 1);
        QTRY_VERIFY(!QFileInfo::exists(recovery));

        typeIntoCell(*app, 1, 13, QStringLiteral("HOME"));
        QTRY_VERIFY(QFileInfo::exists(recovery));
        std::string bytes;
        QVERIFY(!norvik::ReadWholeFile(recovery.toStdString(), bytes, 1 << 16));
        const auto kept = norvik::ParseRecoveryFile(bytes, norvik::RadioModel::Norvik);
        QVERIFY(kept);
        QCOMPARE(QString::fromStdString(kept->documentPath), QFileInfo(saved).absoluteFilePath());
        QCOMPARE(norvik::DecodeName(kept->image, 0), std::string("HOME"));

        QTest::keyClick(app->frame(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!app->imageDocument()->IsModified());
        QTRY_VERIFY(!QFileInfo::exists(recovery));
        QVERIFY(boxes.asked.isEmpty());
    }

    // Work kept for a saved file comes back as that document: its name, the restored channels
    // as a change to save, and Undo back to what the file holds.
    void aRestoredDocumentKeepsItsFileAndUndoesToIt()
    {
        QTemporaryDir home;
        const QString plan = home.filePath(QStringLiteral("plan.nvk"));
        norvik::RadioImage onDisk = norvik::FreshImage();
        norvik::ChannelTable table = norvik::ImageTable(onDisk, norvik::Lang::English);
        table.setText(2, 1, "440.00000");
        table.setText(2, 2, "440.00000");
        norvik::GridToImage(table, norvik::TypeBarFromImage(onDisk), onDisk);
        QVERIFY(!norvik::WriteFileAtomically(plan.toStdString(), onDisk));
        norvik::RadioImage unsaved = onDisk;
        norvik::EncodeName("LOST", unsaved, 1);
        QVERIFY(QDir().mkpath(recoveryFolder()));
        QVERIFY(!norvik::WriteFileAtomically(
            QDir(recoveryFolder()).filePath(QStringLiteral("norvik-7.recovery")).toStdString(),
            norvik::RecoveryFileBytes(unsaved, plan.toStdString())));

        norvik::test::MessageRecorder boxes;
        boxes.answers.push_back(QMessageBox::Yes);
        std::unique_ptr<CAppBase> app = startHere(home);
        QVERIFY(app);
        QCOMPARE(boxes.asked.size(), 1);
        QVERIFY2(boxes.asked[0].text.contains(QDir::toNativeSeparators(plan)),
                 qPrintable(boxes.asked[0].text));
        CImageDoc *doc = app->imageDocument();
        QCOMPARE(doc->GetPathName(), QFileInfo(plan).absoluteFilePath());
        QVERIFY(doc->IsModified());
        QCOMPARE(gridOf(*app)->TextMatrix(2, 13), QStringLiteral("LOST"));
        QTest::keyClick(app->frame(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(gridOf(*app)->TextMatrix(2, 13), QString());
        QCOMPARE(gridOf(*app)->TextMatrix(2, 1), QStringLiteral("440.00000"));
        QVERIFY(!doc->IsModified());
    }

    // A kill that no program can catch: the file is there all the same; No at the next start
    // discards it, and the start after asks nothing.
    void aKilledProgramsWorkIsOfferedOnce()
    {
        auto program = startChild(QStringLiteral("norvik"), QStringLiteral("edit"), {});
        QVERIFY2(!waitForLine(*program, QStringLiteral("READY ")).isEmpty(), qPrintable(m_output));
        program->kill();
        QVERIFY(program->waitForFinished(kTimeoutMs));
        QCOMPARE(recoveryFiles().size(), 1);

        auto next =
            startChild(QStringLiteral("norvik"), QStringLiteral("look"), QStringLiteral("no"));
        QVERIFY(
            waitForLine(*next, QStringLiteral("ASKED ")).contains(QStringLiteral("Restore them?")));
        QCOMPARE(waitForLine(*next, QStringLiteral("CELL ")), QString());
        QCOMPARE(waitForLine(*next, QStringLiteral("MODIFIED ")), QStringLiteral("0"));
        QVERIFY(next->waitForFinished(kTimeoutMs));
        QVERIFY(recoveryFiles().isEmpty());

        m_output.clear();
        auto third = startChild(QStringLiteral("norvik"), QStringLiteral("look"), {});
        QCOMPARE(waitForLine(*third, QStringLiteral("CELL ")), QString());
        QVERIFY(third->waitForFinished(kTimeoutMs));
        QVERIFY2(!m_output.contains(QStringLiteral("ASKED")), qPrintable(m_output));
    }

    // A signal whose question is answered No: the user discarded the work, the program ends
    // normally and keeps nothing.
    void aSignalAnsweredNoKeepsNothing()
    {
        auto program =
            startChild(QStringLiteral("norvik"), QStringLiteral("edit"), QStringLiteral("no"));
        QVERIFY(!waitForLine(*program, QStringLiteral("READY ")).isEmpty());
        ::kill(pid_t(program->processId()), SIGTERM);
        QVERIFY(program->waitForFinished(kTimeoutMs));
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->exitCode(), 0);
        QVERIFY(recoveryFiles().isEmpty());
    }

    // Two programs at once keep a file each; the one of a program still running is never offered
    // to a third.
    void aRunningProgramsFileIsNotOffered()
    {
        auto first = startChild(QStringLiteral("norvik"), QStringLiteral("edit"), {});
        const QString firstFile = waitForLine(*first, QStringLiteral("READY "));
        auto second = startChild(QStringLiteral("norvik"), QStringLiteral("edit"), {});
        const QString secondFile = waitForLine(*second, QStringLiteral("READY "));
        QVERIFY(!firstFile.isEmpty() && !secondFile.isEmpty());
        QVERIFY(firstFile != secondFile);
        QCOMPARE(recoveryFiles().size(), 2);
        second->kill();
        QVERIFY(second->waitForFinished(kTimeoutMs));

        auto third =
            startChild(QStringLiteral("norvik"), QStringLiteral("look"), QStringLiteral("yes,no"));
        QVERIFY(waitForLine(*third, QStringLiteral("ASKED ")).contains(QStringLiteral("Restore")));
        QCOMPARE(waitForLine(*third, QStringLiteral("CELL ")), QStringLiteral("446.10000"));
        QVERIFY(third->waitForFinished(kTimeoutMs));
        // The first program's file is still there, and it is its own.
        QCOMPARE(recoveryFiles(), QStringList{QFileInfo(firstFile).fileName()});
        first->kill();
        QVERIFY(first->waitForFinished(kTimeoutMs));
    }
};

int main(int argc, char **argv)
{
    if (argc >= 4 && qstrcmp(argv[1], "child") == 0)
        return runChild(argc, argv);
    QApplication app(argc, argv);
    RecoveryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "RecoveryTest.moc"
