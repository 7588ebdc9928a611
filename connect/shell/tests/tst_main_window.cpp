// The main window's page stack, installer clean-up and update hook, and its tray icon.
#include "common/tests/CapturedLog.h"
#include "StandInInstaller.h"
#include "WidgetFixture.h"
#include "common/tests/FileBytes.h"
#include "devices/Tavri_QV8.h"
#include "devices/Tavri_ZY5.h"
#include "editors/PopBox.h"
#include "shell/App_Config_Widget.h"
#include "shell/App_Pair_Widget.h"
#include "shell/SystemTray.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>

namespace {

// Interface paths of a QV8 and a ZY5 config interface; their different serial segments let the
// tests tell the pages apart.
const QString kQv8Path = "\\\\?\\hid#vid_e4a9&pid_2e1c&mi_01#7&11111111&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
const QString kZy5Path = "\\\\?\\hid#vid_e4a9&pid_9d09&mi_01&col03#7&22222222&0&0001#{4d1e55b2-f16f-11cf-88cb-001111000030}";

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(QFile::exists(stand_in_installer())); }
    // The captured log is cleared before each test, so the filters only see lines from that test.
    void init() { clear_captured_log(); }

    void starts_on_the_welcome_page();
    void the_rest_of_the_window_follows_its_first_paint();
    void the_rest_of_the_window_follows_also_without_a_paint();
    void a_page_asked_for_before_the_first_paint_is_built_at_once();
    void a_second_device_page_replaces_the_first();
    void the_zy5_page_gets_both_interface_paths();
    void each_model_row_opens_its_page_data();
    void each_model_row_opens_its_page();
    void paths_that_match_no_model_open_no_page();
    void information_pages_hide_and_restore_the_device_bar();
    void software_page_from_a_device_page_returns_to_it();
    void device_page_return_leads_to_the_welcome_page();
    void unplugging_the_open_device_behind_the_software_page_keeps_the_bar();
    void old_installers_are_cleaned_up_and_newer_ones_offered();
    void the_version_button_starts_the_offered_installer_once();
    void a_failed_installer_start_does_not_quit();
    void an_installer_offered_by_absolute_path_starts_from_there();
    void the_update_thread_ends_with_the_window();
    void a_window_outlives_an_update_thread_that_ended_early();
    void tray_menu_shows_and_quits();
    void tray_icon_activation();
};

void MainWindowTest::starts_on_the_welcome_page()
{
    WidgetFixture fixture;
    Widget &window = fixture.start();
    QCOMPARE(window.size(), QSize(1200, 750));
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(window.page_stack()->count(), 3);
    QCOMPARE(window.page_stack()->currentIndex(), int(Widget::Page_Welcome));
    QVERIFY(window.device_bar()->isVisible());
    QVERIFY(window.settings_button()->isVisible());
    // Visibility is checked relative to the software page, because that page is not the current
    // one.
    QVERIFY(!window.software_page()->update_marker()->isVisibleTo(window.software_page()));
    QVERIFY(!window.software_page()->language_box()->isVisibleTo(window.software_page()));
    QCOMPARE(window.software_page()->version_button()->text(), QString("Version: 1.1.0"));
}

// The first frame holds the background, the welcome page and the device bar with the attached
// devices.
void MainWindowTest::the_rest_of_the_window_follows_its_first_paint()
{
    WidgetFixture fixture;
    fakehid::plug(simulated::qv8("usb-1-2"));
    // The window is built directly instead of through fixture.start and checked right after show,
    // with no event loop run in between, so only the parts of the first frame exist.
    Widget window(nullptr, QUrl());
    window.show();
    // A point where only the background shows on the first frame; its colour is compared with the
    // bg resource.
    const QPoint bare_background(100, 450);
    QCOMPARE(window.grab().toImage().pixelColor(bare_background),
             QImage(":/img/bg").pixelColor(bare_background));
    // Only the welcome page exists so far, yet the device bar already has the attached QV8's
    // button.
    QCOMPARE(window.page_stack()->count(), 1);
    QCOMPARE(window.device_bar()->devlist()->buttons().size(), 1);
    QVERIFY(!window.tray() && !window.software_page() && !window.update_thread());

    // Running the event loop builds the rest: the tray, the software and pair pages, and the
    // update thread.
    QTRY_VERIFY(window.tray());
    QVERIFY(window.tray()->isVisible());
    QCOMPARE(window.page_stack()->count(), 3);
    QCOMPARE(window.page_stack()->currentIndex(), int(Widget::Page_Welcome));
    QCOMPARE(window.page_stack()->widget(Widget::Page_Software), window.software_page());
    QCOMPARE(window.page_stack()->widget(Widget::Page_Pair), window.pair_page());
    QVERIFY(window.update_thread());
}

// Started minimised or mapped on another workspace, the window is shown but never painted.
void MainWindowTest::the_rest_of_the_window_follows_also_without_a_paint()
{
    // The filter eats every paint event and counts it, so the window is shown but never painted.
    struct NoPaint : QObject {
        int swallowed = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() != QEvent::Paint)
                return false;
            ++swallowed;
            return true;
        }
    } no_paint;
    WidgetFixture fixture;
    Widget window(nullptr, QUrl());
    window.installEventFilter(&no_paint);
    window.show();
    QTRY_VERIFY(window.tray());
    QVERIFY(window.tray()->isVisible());
    QCOMPARE(window.page_stack()->count(), 3);
    QVERIFY(window.update_thread());
    // A count above zero shows that paints were tried and blocked, so the rest was built without a
    // real paint.
    QVERIFY(no_paint.swallowed > 0);
}

void MainWindowTest::a_page_asked_for_before_the_first_paint_is_built_at_once()
{
    WidgetFixture fixture;
    fakehid::plug(simulated::qv8("usb-1-2"));
    Widget window(nullptr, QUrl());
    window.show();
    // The settings button is clicked before the deferred build, so the software page must be built
    // on demand and shown.
    window.settings_button()->click();
    QCOMPARE(window.page_stack()->currentWidget(), window.software_page());

    // The same holds for a device button: the QV8's page opens at once.
    window.device_bar()->devlist()->buttons().at(0)->click();
    QCOMPARE(window.page_stack()->currentIndex(), int(Widget::Page_Device));
    QVERIFY(qobject_cast<Tavri_QV8 *>(window.page_stack()->currentWidget()));
}

void MainWindowTest::a_second_device_page_replaces_the_first()
{
    WidgetFixture fixture;
    Widget &window = fixture.start();
    fixture.notify("show_dev_widget", kQv8Path);
    // A QPointer lets the test see when the first page is deleted.
    QPointer<QWidget> first = window.page_stack()->currentWidget();
    QVERIFY(qobject_cast<Tavri_QV8 *>(first));
    QCOMPARE(qobject_cast<Tavri_QV8 *>(first)->dev_config_path, kQv8Path);

    fixture.notify("show_dev_widget", kZy5Path);
    WidgetFixture::process_deletions();
    QVERIFY(first.isNull());
    // Four pages, not five: the ZY5 page takes the device slot and the QV8 page is deleted later.
    QCOMPARE(window.page_stack()->count(), 4);
    QCOMPARE(window.page_stack()->currentIndex(), int(Widget::Page_Device));
    QVERIFY(qobject_cast<Tavri_ZY5 *>(window.page_stack()->currentWidget()));
    QCOMPARE(window.current_device_path(), kZy5Path);
}

void MainWindowTest::the_zy5_page_gets_both_interface_paths()
{
    WidgetFixture fixture;
    Widget &window = fixture.start();
    fixture.notify("show_dev_widget", kZy5Path);
    auto *page = qobject_cast<Tavri_ZY5 *>(window.page_stack()->currentWidget());
    QVERIFY(page);
    // The command path is the path given. The macro path is derived from it: col03 becomes col02
    // and the last segment 0001 becomes 0002, with the rest kept.
    QCOMPARE(page->dev_command_path, kZy5Path);
    QCOMPARE(page->dev_macro_path,
             QString("\\\\?\\hid#vid_e4a9&pid_9d09&mi_01&col02#7&22222222&0&0002#{4d1e55b2-f16f-11cf-88cb-001111000030}"));
}

void MainWindowTest::each_model_row_opens_its_page_data()
{
    // Each row pairs a config path with the class name of the page it must open.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("page_class");
    QTest::newRow("QV8") << kQv8Path << "Tavri_QV8";
    QTest::newRow("ZY5") << kZy5Path << "Tavri_ZY5";
    QTest::newRow("WK3") << "\\\\?\\hid#vid_e4a9&pid_507c&mi_03#7&33333333&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}"
                         << "Tavri_WK3";
}

void MainWindowTest::each_model_row_opens_its_page()
{
    QFETCH(QString, path);
    QFETCH(QString, page_class);
    WidgetFixture fixture;
    Widget &window = fixture.start();
    fixture.notify("show_dev_widget", path);
    QCOMPARE(window.page_stack()->currentIndex(), int(Widget::Page_Device));
    auto *page = qobject_cast<DevicePage *>(window.page_stack()->currentWidget());
    QVERIFY(page);
    // The class is checked through its meta-object name, so one check covers all three models.
    QCOMPARE(QString(page->metaObject()->className()), page_class);
    QCOMPARE(window.current_device_path(), path);

    // The page's own signals reach the window: entering hides the bar, return leads home.
    emit page->enter_widget();
    QVERIFY(!window.device_bar()->isVisible());
    emit page->return_back();
    QCOMPARE(window.page_stack()->currentIndex(), int(Widget::Page_Welcome));
    QVERIFY(window.device_bar()->isVisible());
}

void MainWindowTest::paths_that_match_no_model_open_no_page()
{
    WidgetFixture fixture;
    Widget &window = fixture.start();
    // An upper-cased QV8 path opens no page, unlike removal notices, which match in any case; a
    // path from another vendor opens none either.
    fixture.notify("show_dev_widget", kQv8Path.toUpper());
    fixture.notify("show_dev_widget", "\\\\?\\hid#vid_046d&pid_c52b#7&1#{x}");
    QCOMPARE(window.page_stack()->count(), 3);
    QCOMPARE(window.page_stack()->currentIndex(), int(Widget::Page_Welcome));
}

void MainWindowTest::information_pages_hide_and_restore_the_device_bar()
{
    WidgetFixture fixture;
    Widget &window = fixture.start();
    // Each route holds the button that opens a page, the button that leaves it, and the index
    // expected in between.
    const struct {
        QPushButton *open;
        QPushButton *back;
        int page;
    } routes[] = {
        {window.settings_button(), window.software_page()->return_button(), Widget::Page_Software},
        {window.device_bar()->devlist()->add_button(), window.pair_page()->return_button(), Widget::Page_Pair},
    };
    for (const auto &route : routes) {
        route.open->click();
        QCOMPARE(window.page_stack()->currentIndex(), route.page);
        QVERIFY(!window.device_bar()->isVisible());
        QVERIFY(!window.settings_button()->isVisible());
        route.back->click();
        QCOMPARE(window.page_stack()->currentIndex(), int(Widget::Page_Welcome));
        QVERIFY(window.device_bar()->isVisible());
        QVERIFY(window.settings_button()->isVisible());
    }
}

void MainWindowTest::software_page_from_a_device_page_returns_to_it()
{
    // The test runs twice with a fresh fixture: once with the device page only shown, and once
    // after enter_widget has hidden the bar.
    for (const bool entered : {false, true}) {
        WidgetFixture fixture;
        Widget &window = fixture.start();
        fixture.notify("show_dev_widget", kQv8Path);
        if (entered)
            QVERIFY(QMetaObject::invokeMethod(window.page_stack()->currentWidget(), "enter_widget"));

        window.settings_button()->click();
        window.software_page()->return_button()->click();
        // Leaving the software page goes back to the device page and restores the bar as it was:
        // visible only if the page was not entered.
        QCOMPARE(window.page_stack()->currentIndex(), int(Widget::Page_Device));
        QCOMPARE(window.device_bar()->isVisible(), !entered);
    }
}

void MainWindowTest::device_page_return_leads_to_the_welcome_page()
{
    WidgetFixture fixture;
    Widget &window = fixture.start();
    fixture.notify("show_dev_widget", kQv8Path);
    QPointer<QWidget> page = window.page_stack()->currentWidget();
    QVERIFY(QMetaObject::invokeMethod(page, "enter_widget"));
    // close_widget leads home and shows the bar again; the page is deleted later, leaving three
    // pages.
    QVERIFY(QMetaObject::invokeMethod(page, "close_widget"));
    QCOMPARE(window.page_stack()->currentIndex(), int(Widget::Page_Welcome));
    QVERIFY(window.device_bar()->isVisible());
    WidgetFixture::process_deletions();
    QVERIFY(page.isNull());
    QCOMPARE(window.page_stack()->count(), 3);
}

void MainWindowTest::unplugging_the_open_device_behind_the_software_page_keeps_the_bar()
{
    WidgetFixture fixture;
    Widget &window = fixture.start();
    fixture.notify("show_dev_widget", kQv8Path);
    QVERIFY(QMetaObject::invokeMethod(window.page_stack()->currentWidget(), "enter_widget"));
    window.settings_button()->click();

    // The removal arrives while the software page covers the device page whose entry hid the bar.
    fixture.notify("device_removed", kQv8Path);
    WidgetFixture::process_deletions();
    window.software_page()->return_button()->click();
    // Going back then leads to the welcome page with the bar shown, not to the removed device
    // page.
    QCOMPARE(window.page_stack()->currentIndex(), int(Widget::Page_Welcome));
    QVERIFY(window.device_bar()->isVisible());
}

void MainWindowTest::old_installers_are_cleaned_up_and_newer_ones_offered()
{
    WidgetFixture fixture;
    // Each file is paired with whether it survives start-up: installer names with a version no
    // higher than the running one are deleted, higher ones are kept and offered, and other names
    // are left alone.
    const struct {
        const char *name;
        bool kept;
    } files[] = {
        {"TAVRI_CONNECT_PC_V1.0.9.exe", false},          // 10009
        {"TAVRI_CONNECT_PC_V1.1.0.exe", false},          // 10100, this version
        {"TAVRI_CONNECT_PC_V1.1.1.exe", true},           // 10101, offered
        {"TAVRI_CONNECT_PC_V12.0.0.exe", true},          // only the last major digit: 20000
        {"TAVRI_CONNECT_PC_V1.200.0.exe", true},         // 30000: minor is not cut to 8 bits
        {"TAVRI_CONNECT_PC.exe", true},                  // two parts
        {"TAVRI_CONNECT_PC_notes.for.me.exe", true},     // four parts, not an installer
        {"TAVRI_CONNECT_PC_V1.x.0.exe", true},           // not numeric
        {"OTHER_V1.0.0.exe", true},
    };
    for (const auto &file : files)
        write_file(fixture.folder.filePath(file.name), "x");
    // The clean-up looks in the current folder, so the test folder is made current before start.
    QDir::setCurrent(fixture.folder.path());
    // The handler is installed only around start, so the log holds the clean-up and offers made at
    // start-up.
    qInstallMessageHandler(capture);
    Widget &window = fixture.start();
    qInstallMessageHandler(nullptr);

    for (const auto &file : files)
        QVERIFY2(QFile::exists(fixture.folder.filePath(file.name)) == file.kept, file.name);
    QStringList offered;
    for (const QString &line : captured_log())
        if (line.startsWith("APP UpdateFound"))
            offered.append(line.section('"', 1, 1));
    // The three higher versions are offered in this order; the older and equal versions are not
    // offered.
    QCOMPARE(offered, (QStringList{"TAVRI_CONNECT_PC_V1.1.1.exe", "TAVRI_CONNECT_PC_V1.200.0.exe",
                                   "TAVRI_CONNECT_PC_V12.0.0.exe"}));
    // An offer changes the version button's text and shows the update marker.
    QCOMPARE(window.software_page()->version_button()->text(), QString("发现新版本  "));
    QVERIFY(window.software_page()->update_marker()->isVisibleTo(window.software_page()));
}

void MainWindowTest::the_version_button_starts_the_offered_installer_once()
{
    WidgetFixture fixture;
    Widget &window = fixture.start();
    QPushButton *version = window.software_page()->version_button();
    // With nothing offered yet, the click must not quit.
    QVERIFY(!quits_application([&] { version->click(); }));  // nothing offered yet

    const QString installer = "TAVRI_CONNECT_PC_V1.2.0.exe";
    place_installer(fixture.folder.filePath(installer));
    // An offer naming a file that does not exist is ignored, and the button text stays the
    // version.
    fixture.notify("UpdateFound", "TAVRI_CONNECT_PC_V9.9.9.exe");  // absent: ignored
    QCOMPARE(version->text(), QString("Version: 1.1.0"));
    fixture.notify("UpdateFound", installer);
    // The same installer is offered twice, yet the click below must log RunUpdate() only once.
    fixture.notify("UpdateFound", installer);

    qInstallMessageHandler(capture);
    QVERIFY(quits_application([&] { version->click(); }));
    qInstallMessageHandler(nullptr);
    QCOMPARE(captured_log().filter("RunUpdate()").size(), 1);
    // The test waits up to 20 s for a ".started" file next to the installer, the sign that it ran.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(fixture.folder.filePath(installer + ".started")), 20000);
}

void MainWindowTest::a_failed_installer_start_does_not_quit()
{
    WidgetFixture fixture;
    Widget &window = fixture.start();
    const QString installer = "TAVRI_CONNECT_PC_V1.2.0.exe";
    // A plain text file cannot be started, so the click must not quit, and a "did not start" line
    // is logged; the whole log is printed if the check fails.
    write_file(fixture.folder.filePath(installer), "not a program");  // not executable
    fixture.notify("UpdateFound", installer);
    qInstallMessageHandler(capture);
    QVERIFY(!quits_application([&] { window.software_page()->version_button()->click(); }));
    qInstallMessageHandler(nullptr);
    QVERIFY2(!captured_log().filter("did not start").isEmpty(), qPrintable(captured_log().join('\n')));
    // With no error box of the shell, connect's own box tells the user.
    const auto *box = window.findChild<PopBox *>();
    QVERIFY(box && box->isVisible());
    QCOMPARE(box->text_label()->text(), QString("安装程序未能启动"));
    // The box only informs: its cancel button is hidden.
    QVERIFY(!box->cancel_button()->isVisible());
}

void MainWindowTest::an_installer_offered_by_absolute_path_starts_from_there()
{
    WidgetFixture fixture;
    Widget &window = fixture.start();
    // The temporary folder is separate from the current folder; the installer is offered by full
    // path and must be started from there.
    QTemporaryDir downloads;  // not the current folder
    const QString installer = downloads.filePath("TAVRI_CONNECT_PC_V1.2.0.exe");
    place_installer(installer);
    fixture.notify("UpdateFound", installer);
    QCOMPARE(window.software_page()->version_button()->text(), QString("发现新版本  "));
    QVERIFY(quits_application([&] { window.software_page()->version_button()->click(); }));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(installer + ".started"), 20000);
}

void MainWindowTest::the_update_thread_ends_with_the_window()
{
    WidgetFixture fixture;
    // The QPointer tracks the thread, which must be destroyed when the window is reset.
    QPointer<QThread> thread = fixture.start().update_thread();
    QVERIFY(thread && thread->isRunning());
    fixture.window.reset();
    QVERIFY(thread.isNull());
}

void MainWindowTest::a_window_outlives_an_update_thread_that_ended_early()
{
    WidgetFixture fixture;
    QPointer<QThread> thread = fixture.start().update_thread();
    thread->quit();  // as when the worker ends its own thread
    // The thread is stopped and joined, then queued events and deferred deletions are processed,
    // so any deletion tied to its end would already have happened.
    QVERIFY(thread->wait(5000));
    QCoreApplication::processEvents();
    WidgetFixture::process_deletions();
    QVERIFY(!thread.isNull());  // the window still owns it
    fixture.window.reset();
    QVERIFY(thread.isNull());
}

void MainWindowTest::tray_menu_shows_and_quits()
{
    WidgetFixture fixture;
    Widget &window = fixture.start();
    SystemTray *tray = window.tray();
    // The tooltip is checked, and the menu must hold exactly two actions: show, then quit.
    QCOMPARE(tray->toolTip(), QString("TAVRI RERIVEZ"));
    const QList<QAction *> actions = tray->contextMenu()->actions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions[0]->text(), QString("显示"));
    QCOMPARE(actions[1]->text(), QString("退出"));

    // Minimised, then hidden; the show action must make the window visible and no longer
    // minimised.
    window.showMinimized();
    window.hide();
    actions[0]->trigger();
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());

    window.hide();
    // The quit action quits even while the window is hidden.
    QVERIFY(quits_application([&] { actions[1]->trigger(); }));
}

void MainWindowTest::tray_icon_activation()
{
    // Which activation reasons show the hidden window: a single or double click does, a context or
    // middle click does not.
    const struct {
        QSystemTrayIcon::ActivationReason reason;
        bool shows;
    } cases[] = {
        {QSystemTrayIcon::Trigger, true},
        {QSystemTrayIcon::DoubleClick, true},
        {QSystemTrayIcon::Context, false},
        {QSystemTrayIcon::MiddleClick, false},
    };
    WidgetFixture fixture;
    Widget &window = fixture.start();
    for (const auto &c : cases) {
        // The window is hidden before each case, so every case starts from the same state.
        window.hide();
        emit window.tray()->activated(c.reason);
        QCOMPARE(window.isVisible(), c.shows);
    }
}

QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
