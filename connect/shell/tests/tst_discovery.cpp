// The start-up scan and hot-plug on the simulated bus. The udev monitor's rescans are Linux's;
// on Windows the system names the interface (tst_device_notifications).
#include "WidgetFixture.h"
#include "shell/DeviceNotifications.h"
#include "common/HidBus.h"

#include <QStackedWidget>
#include <QTimer>

// The cases inside Q_OS_WIN guards call rescan() by hand in place of udev events; the rest work
// through fixture.notify or start-up alone, so they run on every platform.
class DiscoveryTest : public QObject
{
    Q_OBJECT
private slots:
    void scan_gives_one_button_per_config_interface();
#ifndef Q_OS_WIN
    void plugging_and_unplugging_adds_and_removes_buttons();
#endif
    void an_arrival_for_a_shown_device_adds_no_second_button();
    void a_removal_notice_in_upper_case_removes_a_scanned_button();
#ifndef Q_OS_WIN
    void unplugging_the_open_device_closes_its_page();
#endif
#ifndef Q_OS_WIN
    void unplugging_another_device_keeps_the_open_page();
#endif
#ifndef Q_OS_WIN
    void a_failed_enumeration_changes_nothing_and_the_next_event_retries();
#endif
#ifndef Q_OS_WIN
    void devices_missed_by_a_failed_start_up_enumeration_come_with_the_next_event();
#endif
#ifndef Q_OS_WIN
    void a_failed_fact_read_keeps_the_key_and_the_open_page();
#endif
    void start_up_enumerates_once();
#ifndef Q_OS_WIN
    void a_new_device_with_unreadable_facts_appears_when_they_can_be_read();
    void a_device_left_out_at_start_up_appears_without_an_event();
    void a_failed_enumeration_at_an_event_is_repeated_a_bounded_number_of_times();
#endif
};

namespace {

// Reads the simulated bus's running count of hid_enumerate calls; callers only ever take the
// difference between two readings, so the absolute value does not matter.
int enumerations()
{
    return fakehid::calls("hid_enumerate");
}

#ifndef Q_OS_WIN
// After an event for device, a call that keeps failing is repeated a bounded number of times
// (until the retry timer stays idle); the device bar keeps its buttons.
void check_bounded_retries(WidgetFixture &fixture, Widget &window, const fakehid::Device &device,
                           const char *failing, int buttons)
{
    // The device is plugged before the failures are queued, so every enumeration from the rescan
    // on sees it and reaches the failing call.
    fakehid::plug(device);
    // A hundred queued failures outlast any bounded run of repeats, so the call fails on every
    // attempt and the retry timer can only go idle by giving up.
    for (int i = 0; i < 100; ++i)
        fakehid::fail_next(failing);
    const int before = enumerations();
    window.device_notifications()->rescan();
    // The retry timer is taken to be the first QTimer child of the notifications object; the
    // helper fails at once if there is none.
    const QTimer *retry = window.device_notifications()->findChild<QTimer *>();
    QVERIFY(retry);
    // An idle timer means the repeats have ended; the wait is capped at 30 s.
    QTRY_VERIFY_WITH_TIMEOUT(!retry->isActive(), 30000);
    const int retried = enumerations() - before;
    // The rescan itself plus at most ten repeats gives at most 11 enumerations, and more than 1
    // proves at least one repeat happened; the count is printed if the check fails.
    QVERIFY2(retried > 1 && retried <= 11, qPrintable(QString::number(retried)));
    // The buttons shown before the event stay, and the device behind the failing call never gets
    // one.
    QCOMPARE(fixture.devices().buttons().size(), buttons);
}
#endif

} // namespace

void DiscoveryTest::scan_gives_one_button_per_config_interface()
{
    WidgetFixture fixture;
    fakehid::plug(simulated::qv8("usb-1-2"));
    fakehid::plug(simulated::qv8("usb-1-3"));
    fakehid::plug(simulated::zy5("usb-1-4"));
    // A second node on the WK3's port that is not its config interface, so it must not get a
    // button of its own.
    fakehid::plug(simulated::device(0x507C, 0, "usb-1-5"));  // the WK3's other interface
    fakehid::plug(simulated::wk3("usb-1-5"));
    // A QV8 with its vendor id changed; a device of another vendor gets no button.
    fakehid::Device foreign = simulated::qv8("usb-1-6");
    foreign.vendor_id = 0x046D;
    fakehid::plug(foreign);
    fixture.start();

    const QList<Tavri_Device_Btn *> &buttons = fixture.devices().buttons();
    // Four buttons: two QV8s, the ZY5 and the WK3, in the order they were plugged; the extra WK3
    // node and the foreign QV8 are left out.
    QCOMPARE(buttons.size(), 4);
    QCOMPARE(buttons[0]->product_name, QString("塔维精英鼠标"));
    QCOMPARE(buttons[1]->product_name, QString("塔维精英鼠标"));
    // Two devices of the same model are told apart only by their serials.
    QVERIFY(buttons[0]->dev_sn != buttons[1]->dev_sn);
    QCOMPARE(buttons[2]->product_name, QString("塔维游戏鼠标"));
    // The ZY5's config interface is interface 01, collection 03, and its serial is the instance
    // segment after "7&"; the trailing "&" checks that the serial ends exactly there.
    QVERIFY(buttons[2]->dev_config_path.contains("mi_01&col03#7&" + buttons[2]->dev_sn + "&"));
    QCOMPARE(buttons[3]->product_name, QString("塔维精英键盘"));
    // The WK3's config interface is interface 03, with its serial in the same place after "7&".
    QVERIFY(buttons[3]->dev_config_path.contains("mi_03#7&" + buttons[3]->dev_sn));
    for (const Tavri_Device_Btn *button : buttons) {
        // Every serial is eight characters long, and every path ends with the interface class in
        // braces.
        QCOMPARE(button->dev_sn.size(), 8);
        QVERIFY(button->dev_config_path.endsWith("}"));
    }
}

#ifndef Q_OS_WIN
void DiscoveryTest::plugging_and_unplugging_adds_and_removes_buttons()
{
    WidgetFixture fixture;
    // plug returns the node name, which unplug needs later.
    const std::string kept = fakehid::plug(simulated::wk3("usb-1-2"));
    fixture.start();
    QCOMPARE(fixture.devices().buttons().size(), 1);

    const std::string zy5 = fakehid::plug(simulated::zy5("usb-1-3"));
    const std::string qv8 = fakehid::plug(simulated::qv8("usb-1-4"));
    // A single rescan picks up both new nodes, so the count goes from 1 to 3.
    fixture.window->device_notifications()->rescan();
    QCOMPARE(fixture.devices().buttons().size(), 3);

    fakehid::unplug(zy5);
    fixture.window->device_notifications()->rescan();
    QCOMPARE(fixture.devices().buttons().size(), 2);
    // The ZY5 is the only device whose path holds pid_9d09, so this shows that the removed button
    // was the right one.
    QVERIFY(fixture.button_paths().filter("pid_9d09").isEmpty());

    fakehid::unplug(qv8);
    fakehid::unplug(kept);
    // Two unplugs handled by one rescan remove both remaining buttons.
    fixture.window->device_notifications()->rescan();
    QVERIFY(fixture.devices().buttons().isEmpty());
}
#endif

void DiscoveryTest::an_arrival_for_a_shown_device_adds_no_second_button()
{
    WidgetFixture fixture;
    fakehid::plug(simulated::qv8("usb-1-2"));
    fixture.start();
    const QString path = fixture.button_paths().value(0);
    // The upper-case form comes first, then the exact form. Neither adds a button, and the list
    // still holds the one path in its original case.
    fixture.notify("device_arrived", path.toUpper());
    fixture.notify("device_arrived", path);
    QCOMPARE(fixture.button_paths(), QStringList{path});
}

void DiscoveryTest::a_removal_notice_in_upper_case_removes_a_scanned_button()
{
    WidgetFixture fixture;
    fakehid::plug(simulated::qv8("usb-1-2"));
    fakehid::plug(simulated::wk3("usb-1-3"));
    fixture.start();
    // value(0) is the QV8's button, the first device plugged.
    const QString qv8 = fixture.button_paths().value(0);

    // Windows names the interface in upper case and adds a reference string after the class.
    fixture.notify("device_removed", qv8.toUpper() + "\\KBD");
    // The upper-case path with a reference string after the class still matches the scanned QV8
    // and removes only its button.
    QCOMPARE(fixture.devices().buttons().size(), 1);
    QVERIFY(fixture.button_paths().filter("pid_2e1c").isEmpty());

    // A removal for a path that matches no shown button changes nothing; the WK3 button stays.
    fixture.notify("device_removed", "\\\\?\\hid#vid_e4a9&pid_507c&mi_03#7&00000000&0&0000#{x}");
    QCOMPARE(fixture.devices().buttons().size(), 1);
}

#ifndef Q_OS_WIN
void DiscoveryTest::unplugging_the_open_device_closes_its_page()
{
    WidgetFixture fixture;
    const std::string node = fakehid::plug(simulated::zy5("usb-1-2"));
    Widget &window = fixture.start();
    fixture.devices().buttons().at(0)->click();
    // Opening a device page adds a fourth page to the three fixed ones.
    QCOMPARE(window.page_stack()->count(), 4);
    QCOMPARE(window.page_stack()->currentIndex(), int(Widget::Page_Device));
    QPointer<QWidget> page = window.page_stack()->widget(Widget::Page_Device);
    // enter_widget, invoked by name, hides the device bar, so the test can check that the unplug
    // shows the bar again.
    QVERIFY(QMetaObject::invokeMethod(page, "enter_widget"));
    QVERIFY(!window.device_bar()->isVisible());

    fakehid::unplug(node);
    // No page signal is sent here: the rescan alone must take the window home and show the bar
    // again.
    window.device_notifications()->rescan();
    QCOMPARE(window.page_stack()->currentIndex(), int(Widget::Page_Welcome));
    QVERIFY(window.device_bar()->isVisible());
    QVERIFY(fixture.devices().buttons().isEmpty());
    // The page is freed by deferred deletion, so deletions are processed before the QPointer is
    // checked; the stack falls back to three pages.
    WidgetFixture::process_deletions();
    QVERIFY(page.isNull());
    QCOMPARE(window.page_stack()->count(), 3);
}
#endif

#ifndef Q_OS_WIN
void DiscoveryTest::unplugging_another_device_keeps_the_open_page()
{
    WidgetFixture fixture;
    fakehid::plug(simulated::qv8("usb-1-2"));
    const std::string other = fakehid::plug(simulated::wk3("usb-1-3"));
    Widget &window = fixture.start();
    // Button 0 is the QV8's, so its page opens while the WK3 is pulled out.
    fixture.devices().buttons().at(0)->click();
    QPointer<QWidget> page = window.page_stack()->widget(Widget::Page_Device);

    fakehid::unplug(other);
    window.device_notifications()->rescan();
    // Deletions are processed so that a page deleted by mistake would show up as a null QPointer.
    WidgetFixture::process_deletions();
    QVERIFY(!page.isNull());
    QCOMPARE(window.page_stack()->currentIndex(), int(Widget::Page_Device));
    // Only the WK3's button goes.
    QCOMPARE(fixture.devices().buttons().size(), 1);
}
#endif

#ifndef Q_OS_WIN
void DiscoveryTest::a_failed_enumeration_changes_nothing_and_the_next_event_retries()
{
    WidgetFixture fixture;
    fakehid::plug(simulated::qv8("usb-1-2"));
    const std::string wk3 = fakehid::plug(simulated::wk3("usb-1-3"));
    Widget &window = fixture.start();
    fixture.devices().buttons().at(0)->click();
    QPointer<QWidget> page = window.page_stack()->widget(Widget::Page_Device);

    // The WK3 is gone, but the enumeration fails, so the rescan has no list to act on: both
    // buttons and the open QV8 page stay.
    fakehid::unplug(wk3);
    fakehid::fail_next("hid_enumerate");
    window.device_notifications()->rescan();
    WidgetFixture::process_deletions();
    QCOMPARE(fixture.devices().buttons().size(), 2);
    QVERIFY(!page.isNull());
    QCOMPARE(window.page_stack()->currentIndex(), int(Widget::Page_Device));

    // The next rescan enumerates successfully and only then removes the WK3 (pid_507c).
    window.device_notifications()->rescan();
    QCOMPARE(fixture.devices().buttons().size(), 1);
    QVERIFY(fixture.button_paths().filter("pid_507c").isEmpty());
}
#endif

#ifndef Q_OS_WIN
void DiscoveryTest::devices_missed_by_a_failed_start_up_enumeration_come_with_the_next_event()
{
    WidgetFixture fixture;
    fakehid::plug(simulated::qv8("usb-1-2"));
    fakehid::plug(simulated::zy5("usb-1-3"));
    // The failure hits the single start-up enumeration, so the window starts with no buttons.
    fakehid::fail_next("hid_enumerate");
    Widget &window = fixture.start();
    QVERIFY(fixture.devices().buttons().isEmpty());

    // The next event enumerates again and brings in both devices at once.
    window.device_notifications()->rescan();
    QCOMPARE(fixture.devices().buttons().size(), 2);
}
#endif

#ifndef Q_OS_WIN
void DiscoveryTest::a_failed_fact_read_keeps_the_key_and_the_open_page()
{
    WidgetFixture fixture;
    fakehid::plug(simulated::zy5("usb-1-2"));
    Widget &window = fixture.start();
    // The ZY5's serial is saved before the rescan so it can be compared afterwards.
    const QString sn = fixture.devices().buttons().at(0)->dev_sn;
    fixture.devices().buttons().at(0)->click();
    QPointer<QWidget> page = window.page_stack()->widget(Widget::Page_Device);

    fakehid::plug(simulated::wk3("usb-1-3"));  // an event for another device
    fakehid::fail_next("hid_node_info");       // the ZY5's facts, read first
    // The ZY5's facts fail to read, yet its button keeps the same serial and its page survives;
    // the WK3 is still added, giving 2.
    window.device_notifications()->rescan();
    WidgetFixture::process_deletions();
    QVERIFY(!page.isNull());
    QCOMPARE(fixture.devices().buttons().size(), 2);
    QCOMPARE(fixture.devices().buttons().at(0)->dev_sn, sn);
}
#endif

void DiscoveryTest::start_up_enumerates_once()
{
    WidgetFixture fixture;
    fakehid::plug(simulated::qv8("usb-1-2"));
    fakehid::plug(simulated::zy5("usb-1-3"));
    fakehid::plug(simulated::wk3("usb-1-4"));
    // Only hid_enumerate calls made during start are counted: three devices cost one enumeration.
    const int before = enumerations();
    fixture.start();
    QCOMPARE(fixture.devices().buttons().size(), 3);
    QCOMPARE(enumerations() - before, 1);
}

#ifndef Q_OS_WIN
void DiscoveryTest::a_new_device_with_unreadable_facts_appears_when_they_can_be_read()
{
    WidgetFixture fixture;
    // The window starts on an empty bus; the ZY5 arrives afterwards.
    Widget &window = fixture.start();
    fakehid::plug(simulated::zy5("usb-1-2"));
    fakehid::fail_next("hid_node_info");
    window.device_notifications()->rescan();
    // With its facts unreadable, the ZY5 gets no button from this rescan.
    QVERIFY(fixture.devices().buttons().isEmpty());
    // The retry timer reads the facts again without another rescan, and the button appears within
    // 10 s.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.devices().buttons().size(), 1, 10000);

    // A node that never gives its facts is looked at a bounded number of times.
    check_bounded_retries(fixture, window, simulated::qv8("usb-1-3"), "hid_node_info", 1);
}
#endif

#ifndef Q_OS_WIN
void DiscoveryTest::a_device_left_out_at_start_up_appears_without_an_event()
{
    WidgetFixture fixture;
    fakehid::plug(simulated::qv8("usb-1-2"));
    fakehid::plug(simulated::zy5("usb-1-3"));
    fakehid::fail_next("hid_node_info");  // the QV8's facts, read first
    fixture.start();
    // After start only the ZY5 (pid_9d09) has a button, because the QV8 was skipped.
    QCOMPARE(fixture.button_paths().filter("pid_9d09").size(), 1);
    QCOMPARE(fixture.devices().buttons().size(), 1);
    // The retry timer adds the QV8 within 10 s, with no rescan called.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.devices().buttons().size(), 2, 10000);
}

void DiscoveryTest::a_failed_enumeration_at_an_event_is_repeated_a_bounded_number_of_times()
{
    WidgetFixture fixture;
    fakehid::plug(simulated::qv8("usb-1-2"));  // still attached: an empty answer is a failure
    Widget &window = fixture.start();
    fakehid::plug(simulated::zy5("usb-1-3"));
    fakehid::fail_next("hid_enumerate");
    window.device_notifications()->rescan();
    // The failed enumeration at the event leaves the QV8's button and adds no ZY5 yet.
    QCOMPARE(fixture.devices().buttons().size(), 1);
    // A repeated enumeration brings in the ZY5 without another rescan.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.devices().buttons().size(), 2, 10000);

    // The WK3's enumeration keeps failing, so the two buttons already shown must stay.
    check_bounded_retries(fixture, window, simulated::wk3("usb-1-4"), "hid_enumerate", 2);
}
#endif

QTEST_MAIN(DiscoveryTest)
#include "tst_discovery.moc"
