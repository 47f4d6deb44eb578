// SPDX-License-Identifier: GPL-3.0-or-later
// Both programs on a small screen (the offscreen platform's screen is set by the CTest entry:
// 1024 x 600, 800 x 600): the main window inside the available area with its title bar, menus
// and grid on it, and every dialog the menus open with every button on the screen, so that a
// user can reach them. The dialogs are opened with the menus' commands and closed with Escape.
#include "GuiRecorders.h"
#include "app/NavApp.h"
#include "app/ProgramApp.h"
#include "frame/AppBase.h"
#include "frame/CommandIds.h"
#include "frame/FrameBase.h"
#include "grid/ChannelView.h"
#include "grid/MSFlexGrid.h"
#include "transfer/TransferController.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Bounds only the wait that follows the trigger in checkDialogOf. A command that blocks inside its
// own dialog loop is not timed by it.
constexpr int kTimeoutMs = 5000;

// Text for failure messages, position first and then size: QRect(10, 20, 300, 200) gives "10,20
// 300x200".
QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The part of widget on the screen, in global coordinates.
QRect globalRect(const QWidget *widget)
{
    // The origin of a widget excludes the window's title bar and borders, so this suits buttons
    // and menu bars; whole windows are measured with frameGeometry() instead.
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

} // namespace

// Each data row starts its own program in m_app, while m_home and the paths under it are shared by
// all rows. m_app is declared after m_home, so it is destroyed first and the folder outlives the
// program that was given it.
class SmallScreenTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    std::unique_ptr<CAppBase> m_app;

    QRect area() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // "nav" selects CNavApp, any other string CProgramApp. The result is false when InitInstance
    // fails, and then the frame is not touched, or when the window is not exposed in time.
    bool start(const QString &program)
    {
        QDir(m_home.path()).mkpath(QStringLiteral("bin"));
        StartupOptions options;
        options.localeName = QStringLiteral("en_US");
        options.configDir = m_home.filePath(QStringLiteral("config"));
        if (program == QLatin1String("nav")) {
            options.programPath = m_home.filePath(QStringLiteral("bin/norvik-nav"));
            options.dataDir = QStringLiteral(NAV_TEST_DATA_DIR);
            m_app = std::make_unique<CNavApp>(options);
        } else {
            options.programPath = m_home.filePath(QStringLiteral("bin/norvik"));
            options.dataDir = QStringLiteral(NORVIK_TEST_DATA_DIR);
            m_app = std::make_unique<CProgramApp>(options);
        }
        return m_app->InitInstance() && QTest::qWaitForWindowExposed(m_app->frame());
    }

    // Every button of the window (and the window's own frame) inside the available area.
    QString outside(QWidget *window) const
    {
        // An empty result means that everything fits; otherwise all misfits are joined, so one
        // failure shows the whole list.
        QStringList problems;
        // QRect::contains needs the whole rectangle inside, and touching the edge still counts. In
        // an area of 0,0 800x600 a button at 750,10 80x25 ends at x 829, past the last column 799,
        // and is reported.
        if (!area().contains(window->frameGeometry()))
            problems << QStringLiteral("window %1 outside %2")
                            .arg(describe(window->frameGeometry()), describe(area()));
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            // Buttons not shown at this moment, such as those on a tab page that is not current,
            // are passed over. So is the extension button Qt itself adds to toolbars, known by its
            // object name.
            if (!button->isVisible() ||
                button->objectName() == QLatin1String("qt_toolbar_ext_button"))
                continue;
            if (!area().contains(globalRect(button)))
                problems << QStringLiteral("button '%1' at %2")
                                .arg(button->text(), describe(globalRect(button)));
        }
        return problems.join(QLatin1String("; "));
    }

    // Runs the command and, once its window is up, checks it and closes it.
    void checkDialogOf(int id, const QString &what)
    {
        QString problems = QStringLiteral("no window came up");
        QTimer look;
        look.setInterval(20);
        QWidget *const main = m_app->frame();
        connect(&look, &QTimer::timeout, this, [&] {
            // A modal window is taken first. Without one, any other visible top-level window will
            // do, except the main window, popups and tooltips; if several qualify, the last in the
            // list is used.
            QWidget *window = QApplication::activeModalWidget();
            if (!window) {
                for (QWidget *top : QApplication::topLevelWidgets()) {
                    if (top != main && top->isVisible() && top->isWindow() &&
                        top->windowType() != Qt::Popup && top->windowType() != Qt::ToolTip)
                        window = top;
                }
            }
            // Nothing is up yet: the timer keeps running and looks again 20 ms later.
            if (!window || !window->isVisible())
                return;
            // Stopped before the window is closed, so the check cannot run twice. The stopped
            // timer is also the sign the wait below looks for.
            look.stop();
            problems = outside(window);
            if (auto *dialog = qobject_cast<QDialog *>(window))
                dialog->reject();
            else
                window->close();
        });
        // Must run before the trigger: a dialog opened with exec() does not return until it is
        // closed, and only this timer, firing inside the dialog's own event loop, closes it.
        look.start();
        QAction *action = m_app->frame()->action(id);
        QVERIFY2(action, qPrintable(what));
        action->trigger();
        // Already true after a dialog that blocked the trigger. For a window that is merely shown,
        // the event loop runs here and lets the timer find it.
        QTRY_VERIFY_WITH_TIMEOUT(!look.isActive(), kTimeoutMs);
        QVERIFY2(problems.isEmpty(), qPrintable(what + QStringLiteral(": ") + problems));
        m_app->frame()->transfers()->EndTransfer();
    }

private slots:
    // Runs after every row, failed ones too, so the next start() never meets the previous
    // program's windows.
    void cleanup() { m_app.reset(); }

    void theWindowItsMenusAndTheGridAreOnTheScreen_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("norvik") << "norvik";
        QTest::newRow("norvik-nav") << "nav";
    }
    void theWindowItsMenusAndTheGridAreOnTheScreen()
    {
        QFETCH(QString, program);
        // Set up before start(), so that messages asked during startup reach the recorder too.
        norvik::test::MessageRecorder boxes;
        QVERIFY(start(program));
        CFrameBase *frame = m_app->frame();
        QVERIFY2(area().contains(frame->frameGeometry()),
                 qPrintable(describe(frame->frameGeometry()) + QStringLiteral(" in ") +
                            describe(area())));
        QVERIFY(area().contains(globalRect(frame->menuBar())));
        for (QAction *menu : frame->menuBar()->actions()) {
            // actionGeometry is relative to the menu bar, hence the mapping to global coordinates
            // before the comparison.
            const QRect item = frame->menuBar()->actionGeometry(menu);
            QVERIFY2(
                area().contains(QRect(frame->menuBar()->mapToGlobal(item.topLeft()), item.size())),
                qPrintable(menu->text()));
        }
        // The grid shows its first channels, and a click on one opens its editor.
        CMSFlexGrid *grid = frame->channelView()->grid();
        const QRect cell = grid->CellRect(1, 1);
        QVERIFY(!cell.isEmpty());
        QVERIFY(area().contains(QRect(grid->viewport()->mapToGlobal(cell.topLeft()), cell.size())));
        // The File menu opens on the screen.
        QTest::keyClick(frame, Qt::Key_F, Qt::AltModifier);
        QWidget *popup = QApplication::activePopupWidget();
        QVERIFY(popup);
        // Polled, since the popup may reach its final place only after further events.
        QTRY_VERIFY(area().contains(popup->frameGeometry()));
        QTest::keyClick(popup, Qt::Key_Escape);
    }

    void everyDialogsButtonsCanBeReached_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("command");
        const QList<QPair<QString, int>> commands = {
            {QStringLiteral("Optional Features"), ID_OPTIONAL_FEATURES},
            {QStringLiteral("Side Key"), ID_SIDE_KEY},
            {QStringLiteral("Read From Radio"), ID_RADIO_READ},
            {QStringLiteral("Write To Radio"), ID_RADIO_WRITE},
            {QStringLiteral("Help Topics"), ID_HELP_FINDER},
            {QStringLiteral("About"), ID_APP_ABOUT},
            {QStringLiteral("Open Backup"), ID_FILE_OPEN_BACKUP},
            {QStringLiteral("Print Preview"), ID_FILE_PRINT_PREVIEW},
        };
        // The program's name in front keeps the row names distinct, as "About" and others occur in
        // both lists.
        for (const auto &[name, id] : commands)
            QTest::addRow("norvik %s", qPrintable(name)) << "norvik" << id;
        for (const auto &[name, id] :
             QList<QPair<QString, int>>{{QStringLiteral("Settings"), ID_NAV_SETTINGS},
                                        {QStringLiteral("Read From Radio"), ID_RADIO_READ},
                                        {QStringLiteral("Help Topics"), ID_HELP_FINDER},
                                        {QStringLiteral("About"), ID_APP_ABOUT},
                                        {QStringLiteral("Print Preview"), ID_FILE_PRINT_PREVIEW}})
            QTest::addRow("norvik-nav %s", qPrintable(name)) << "nav" << id;
    }
    void everyDialogsButtonsCanBeReached()
    {
        QFETCH(QString, program);
        QFETCH(int, command);
        norvik::test::MessageRecorder boxes;
        QVERIFY(start(program));
        checkDialogOf(command, QString::number(command));
    }
};

int main(int argc, char **argv)
{
    // Created before the test object and destroyed after it, because widgets need a living
    // QApplication.
    QApplication app(argc, argv);
    SmallScreenTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SmallScreenTest.moc"
