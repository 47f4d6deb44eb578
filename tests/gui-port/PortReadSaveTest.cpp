// SPDX-License-Identifier: GPL-3.0-or-later
// Each program as a user drives it against a radio on a real serial port: the port typed into
// Port > Other..., Ctrl+R and Start in the progress dialog, then Save As. The same executable
// runs on Windows (under Wine, the port COM9 linked to norvik-sim by scripts/test-windows, which
// compares the files with the Linux ones byte for byte).
//   NORVIK_TEST_PORT      the port to read from; without it, a virtual radio on a
//                         pseudo-terminal of the test's own (not on Windows)
//   NORVIK_TEST_SAVE_DIR  where the files are saved (norvik.nvk, norvik-nav.nvn); without it, a
//                         temporary folder

#include "CommandIds.h"
#include "GuiRecorders.h"
#include "MainWindowFixture.h"
#include "NavWindow.h"
#include "PortMenuKeys.h"
#include "ScratchDataHome.h"
#include "radio/ModelProfile.h"
#include "transfer/ProgressDlg.h"
#include "transfer/RadioTransfer.h"
#include "transfer/TransferController.h"

#ifndef _WIN32
#include "PtyRadioServer.h"
#include "sim/VirtualRadio.h"
#endif

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int kReadTimeoutMs = 120000;

using Bytes = std::vector<std::uint8_t>;

} // namespace

class PortReadSaveTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CProgramDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CNavDoc> m_navDoc;
    std::unique_ptr<CNavFrame> m_navFrame;
    QTemporaryDir m_scratch;
    // Every good read keeps a backup: never in the real home.
    std::unique_ptr<norvik::test::ScratchDataHome> m_dataHome;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_scratch.isValid());
        m_dataHome = std::make_unique<norvik::test::ScratchDataHome>();
    }

    void cleanup()
    {
        m_frame.reset();
        m_doc.reset();
        norvik::test::StopNavWindow(m_navDoc, m_navFrame);
    }

    void readFromThePortAndSave_data()
    {
        QTest::addColumn<bool>("nav");
        QTest::addColumn<QString>("file");
        QTest::newRow("norvik") << false << QStringLiteral("norvik.nvk");
        QTest::newRow("norvik-nav") << true << QStringLiteral("norvik-nav.nvn");
    }
    void readFromThePortAndSave()
    {
        QFETCH(bool, nav);
        QFETCH(QString, file);
        CFrameBase *frame = nullptr;
        CImageDoc *doc = nullptr;
        if (nav) {
            QVERIFY(norvik::test::StartNavWindow(0, norvik::FreshNavImage(), m_navDoc, m_navFrame));
            frame = m_navFrame.get();
            doc = m_navDoc.get();
        } else {
            QVERIFY(norvik::test::StartMainWindow(0, norvik::FreshImage(), m_doc, m_frame));
            frame = m_frame.get();
            doc = m_doc.get();
        }
        const Bytes before(doc->ImageBytes().begin(), doc->ImageBytes().end());

        QString port = qEnvironmentVariable("NORVIK_TEST_PORT");
#ifndef _WIN32
        std::shared_ptr<norvik::VirtualRadio> radio;
        std::unique_ptr<norvik::PtyRadioServer> server;
        if (port.isEmpty()) {
            norvik::VirtualRadioConfig config;
            config.model = nav ? norvik::RadioModel::Nav : norvik::RadioModel::Norvik;
            radio = std::make_shared<norvik::VirtualRadio>(std::move(config));
            std::string error;
            server = norvik::PtyRadioServer::start(radio, false, error);
            QVERIFY2(server, error.c_str());
            port = QString::fromStdString(server->devicePath());
        }
#endif
        if (port.isEmpty())
            QSKIP("no radio: NORVIK_TEST_PORT names the port of one");

        norvik::test::MessageRecorder boxes;
        norvik::test::ChooseOtherPort(frame, port);
        QCOMPARE(frame->transfers()->port(), port);

        QSignalSpy finished(frame->transfers()->RadioLink(), &CRadioLink::finished);
        norvik::test::ActivateFrame(frame);
        QTest::keyClick(frame, Qt::Key_R, Qt::ControlModifier);
        CProgressDlg *progress = frame->transfers()->progressDialog();
        QVERIFY(progress && progress->isVisible());
        QTest::mouseClick(progress->startButton(), Qt::LeftButton);
        QVERIFY(finished.count() > 0 || finished.wait(kReadTimeoutMs));
        QCOMPARE(finished.constFirst().at(0).toInt(), int(norvik::TransferOutcome::Completed));
        QVERIFY2(boxes.asked.isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
        QTRY_VERIFY(!progress->isVisible());
#ifndef _WIN32
        // The read is exact: what the radio holds, where a read moves it; the rest as it was.
        if (radio) {
            Bytes expected = before;
            norvik::CopyReadAddresses(frame->transfers()->RadioLink()->profile(), radio->memory(),
                                      expected);
            const std::span<std::uint8_t> read = doc->ImageBytes();
            QVERIFY(Bytes(read.begin(), read.end()) == expected);
            server->stop();
        }
#endif
        // What Save As writes: the document as the grid shows it.
        const Bytes expected = doc->CurrentImage();

        const QString dir = qEnvironmentVariable("NORVIK_TEST_SAVE_DIR", m_scratch.path());
        const QString path = QDir(dir).filePath(file);
        QFile::remove(path);
        norvik::test::FileDialogRecorder files;
        files.answers.push_back(path);
        norvik::test::ActivateFrame(frame);
        QTest::keySequence(frame, frame->action(ID_FILE_SAVE_AS)->shortcut());
        QCOMPARE(files.asked.size(), 1);
        QVERIFY(boxes.asked.isEmpty());
        QVERIFY(!doc->IsModified());
        QFile saved(path);
        QVERIFY2(saved.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray bytes = saved.readAll();
        QVERIFY(Bytes(bytes.begin(), bytes.end()) == expected);
        QVERIFY(expected != before);
    }
};

QTEST_MAIN(PortReadSaveTest)
#include "PortReadSaveTest.moc"
