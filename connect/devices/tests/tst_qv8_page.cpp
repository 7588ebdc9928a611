// The QV8 page against the simulated receiver: reads, sets, round trips, failures,
// restore defaults with its confirmation, and the page's own widgets.
#include "ModelPage.h"
#include "SettleWatch.h"
#include "SimulatedDevices.h"
#include "common/HidBus.h"
#include "devices/QV8_Btn_Config.h"
#include "devices/QV8_Dev_Config.h"
#include "devices/QV8_Nav_Bar.h"
#include "devices/Tavri_QV8.h"
#include "editors/PopBox.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

using GroupOf = QButtonGroup *(QV8_Btn_Config::*)() const;
using FieldOf = int simulated::Qv8State::*;
// Registering the member-pointer types lets the data-driven test pass a group getter and a state
// field through addColumn and QFETCH.
Q_DECLARE_METATYPE(GroupOf)
Q_DECLARE_METATYPE(FieldOf)

namespace {

// Each test gets a fresh fake bus with one simulated QV8 receiver; the state is shared with it, so
// a test can change what the device answers and check what it was told.
struct Qv8Fixture {
    std::shared_ptr<simulated::Qv8State> state = std::make_shared<simulated::Qv8State>();
    std::string node;
    QString path;

    Qv8Fixture()
    {
        fakehid::reset();
        node = fakehid::plug(simulated::qv8("usb-0000:00:14.0-2", state));
        // The path names the same port the simulated receiver was plugged at, so opening it
        // reaches that device.
        path = HidBus::interface_path(0xE4A9, 0x2E1C, 1, 0, "usb-0000:00:14.0-2/input1");
    }
    // Resetting again on destruction keeps this test's device and call log out of the next test.
    ~Qv8Fixture() { fakehid::reset(); }

    std::unique_ptr<Tavri_QV8> open_page() const { return open_model_page<Tavri_QV8>(path); }
    std::unique_ptr<Tavri_QV8> enter_page() const { return enter_model_page<Tavri_QV8>(path); }
};

int reports_written()
{
    // Every report sent counts, queries included, so entering alone adds five.
    return fakehid::calls("hid_write");
}

void click(QButtonGroup *group, int id)
{
    // A real mouse click, so the group's checking rules and signals run as they would for a user.
    QTest::mouseClick(group->button(id), Qt::LeftButton);
}

QList<int> shown_choices(const Tavri_QV8 &page)
{
    // Order: main button, wheel direction, power-on state, DPI; an unchecked group reads -1.
    const QV8_Btn_Config &config = *page.btn_config();
    return {config.main_btn_group()->checkedId(), config.wheel_direction_group()->checkedId(),
            config.power_on_state_group()->checkedId(), config.dpi_group()->checkedId()};
}

QString version_shown(const Tavri_QV8 &page)
{
    return page.dev_config()->version_label()->text();
}

} // namespace

class Qv8PageTest : public QObject
{
    Q_OBJECT
private slots:
    void nothing_is_sent_or_checked_before_entering();
    void entering_shows_the_device_state_data();
    void entering_shows_the_device_state();
    void each_choice_sets_the_device_data();
    void each_choice_sets_the_device();
    void choices_reach_a_new_page();
    void the_checked_choice_sends_nothing_again();
    void a_receiver_that_cannot_be_opened_changes_nothing();
    void silence_and_read_errors_leave_the_choices();
    void replies_count_only_the_bytes_read();
    void unknown_choices_leave_the_group();
    void restore_defaults_asks_first_and_rereads();
    void restore_defaults_without_the_receiver_still_rereads();
    void leaving_while_restoring_ends_the_restore();
    void navigation_bar_switches_pages_and_shows_tips();
    void return_deletes_the_page();
};

void Qv8PageTest::nothing_is_sent_or_checked_before_entering()
{
    Qv8Fixture fixture;
    const auto page = fixture.open_page();
    // Opening alone must send nothing and check nothing; only the picture button is visible.
    QVERIFY(fakehid::call_log().empty() || reports_written() == 0);
    QCOMPARE(shown_choices(*page), (QList<int>{-1, -1, -1, -1}));
    QVERIFY(page->picture_button()->isVisible());
    for (QWidget *hidden : {static_cast<QWidget *>(page->settings_stack()), static_cast<QWidget *>(page->nav_bar()),
                            static_cast<QWidget *>(page->restore_button()),
                            static_cast<QWidget *>(page->return_button())})
        QVERIFY(!hidden->isVisible());
}

void Qv8PageTest::entering_shows_the_device_state_data()
{
    // The DPI rows pin the boundaries: 0 and 1200 show choice 0, 1201 and 1600 choice 1, 1601 and
    // 2400 choice 2.
    QTest::addColumn<int>("main_button");
    QTest::addColumn<int>("wheel");
    QTest::addColumn<int>("power");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QList<int>>("shown");
    QTest::newRow("all first choices") << 0 << 0 << 0 << 1200 << QList<int>{0, 0, 0, 0};
    QTest::newRow("all second choices") << 1 << 1 << 1 << 1600 << QList<int>{1, 1, 1, 1};
    QTest::newRow("mixed, 2400 dpi") << 1 << 0 << 1 << 2400 << QList<int>{1, 0, 1, 2};
    QTest::newRow("1201 dpi") << 0 << 1 << 0 << 1201 << QList<int>{0, 1, 0, 1};
    QTest::newRow("1601 dpi") << 0 << 0 << 0 << 1601 << QList<int>{0, 0, 0, 2};
    QTest::newRow("0 dpi") << 0 << 0 << 0 << 0 << QList<int>{0, 0, 0, 0};
}

void Qv8PageTest::entering_shows_the_device_state()
{
    QFETCH(int, main_button);
    QFETCH(int, wheel);
    QFETCH(int, power);
    QFETCH(int, dpi);
    QFETCH(QList<int>, shown);
    Qv8Fixture fixture;
    *fixture.state = {main_button, wheel, power, dpi, "V3.2.1"};
    const auto page = fixture.open_page();
    // The window hides its device bar before the reads start.
    int reports_when_entered = -1;
    // The count is taken at the moment enter_widget is emitted; it would stay -1 if the signal
    // never came.
    connect(page.get(), &Tavri_QV8::enter_widget, [&] { reports_when_entered = reports_written(); });

    QTest::mouseClick(page->picture_button(), Qt::LeftButton);

    QCOMPARE(reports_when_entered, 0);
    QCOMPARE(shown_choices(*page), shown);
    QCOMPARE(version_shown(*page), QString("固件版本：V3.2.1"));
    // Five queries and no set command: showing the state never writes it back.
    QCOMPARE(reports_written(), 5);
    // The simulated state is unchanged, confirming no set command reached it.
    QCOMPARE(fixture.state->main_button, main_button);
    QCOMPARE(fixture.state->dpi, dpi);
    QVERIFY(!page->picture_button()->isVisible());
    QVERIFY(page->settings_stack()->isVisible());
    QCOMPARE(page->settings_stack()->currentIndex(), 0);
    QVERIFY(page->nav_bar()->isVisible());
    QVERIFY(page->restore_button()->isVisible());
    QVERIFY(page->return_button()->isVisible());
}

void Qv8PageTest::each_choice_sets_the_device_data()
{
    QTest::addColumn<GroupOf>("group");
    QTest::addColumn<int>("id");
    QTest::addColumn<FieldOf>("field");
    // Each row starts from a value other than the one clicked, so the click is a real change; the
    // 1200 dpi row starts at 2400.
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    const GroupOf main_button = &QV8_Btn_Config::main_btn_group;
    const GroupOf wheel = &QV8_Btn_Config::wheel_direction_group;
    const GroupOf power = &QV8_Btn_Config::power_on_state_group;
    const GroupOf dpi = &QV8_Btn_Config::dpi_group;
    using simulated::Qv8State;
    QTest::newRow("right button") << main_button << 1 << &Qv8State::main_button << 0 << 1;
    QTest::newRow("left button") << main_button << 0 << &Qv8State::main_button << 1 << 0;
    QTest::newRow("reversed wheel") << wheel << 1 << &Qv8State::wheel_direction << 0 << 1;
    QTest::newRow("traditional wheel") << wheel << 0 << &Qv8State::wheel_direction << 1 << 0;
    QTest::newRow("power only") << power << 1 << &Qv8State::power_on_state << 0 << 1;
    QTest::newRow("lift on power-up") << power << 0 << &Qv8State::power_on_state << 1 << 0;
    QTest::newRow("1200 dpi") << dpi << 0 << &Qv8State::dpi << 2400 << 1200;
    QTest::newRow("1600 dpi") << dpi << 1 << &Qv8State::dpi << 1200 << 1600;
    QTest::newRow("2400 dpi") << dpi << 2 << &Qv8State::dpi << 1200 << 2400;
}

void Qv8PageTest::each_choice_sets_the_device()
{
    QFETCH(GroupOf, group);
    QFETCH(int, id);
    QFETCH(FieldOf, field);
    QFETCH(int, before);
    QFETCH(int, after);
    Qv8Fixture fixture;
    (*fixture.state).*field = before;
    const auto page = fixture.enter_page();
    const int written = reports_written();

    click((page->btn_config()->*group)(), id);

    QCOMPARE((*fixture.state).*field, after);
    // Exactly one report per change: the set command, with no re-read after it.
    QCOMPARE(reports_written(), written + 1);
    QCOMPARE((page->btn_config()->*group)()->checkedId(), id);
}

void Qv8PageTest::choices_reach_a_new_page()
{
    Qv8Fixture fixture;
    {
        // Each page is destroyed at the closing brace, so the next page's choices can only come
        // from the simulated device, not from the old widgets.
        const auto page = fixture.enter_page();
        QV8_Btn_Config &config = *page->btn_config();
        click(config.main_btn_group(), 1);
        click(config.wheel_direction_group(), 1);
        click(config.power_on_state_group(), 1);
        click(config.dpi_group(), 2);
    }
    QCOMPARE(shown_choices(*fixture.enter_page()), (QList<int>{1, 1, 1, 2}));
    {
        const auto page = fixture.enter_page();
        // Only two groups change here; the wheel and power choices set earlier must survive.
        click(page->btn_config()->main_btn_group(), 0);
        click(page->btn_config()->dpi_group(), 1);
    }
    QCOMPARE(shown_choices(*fixture.enter_page()), (QList<int>{0, 1, 1, 1}));
}

void Qv8PageTest::the_checked_choice_sends_nothing_again()
{
    Qv8Fixture fixture;
    const auto page = fixture.enter_page();
    const int written = reports_written();
    // Both clicks target id 0, the choice a fresh simulated state is expected to show already
    // checked.
    click(page->btn_config()->main_btn_group(), 0);
    click(page->btn_config()->dpi_group(), 0);
    QCOMPARE(reports_written(), written);
}

void Qv8PageTest::a_receiver_that_cannot_be_opened_changes_nothing()
{
    Qv8Fixture fixture;
    fixture.state->main_button = 1;
    fakehid::unplug(fixture.node);
    const auto page = fixture.enter_page();
    QCOMPARE(shown_choices(*page), (QList<int>{-1, -1, -1, -1}));
    // With the receiver gone the version label shows only its caption.
    QCOMPARE(version_shown(*page), QString("固件版本："));

    // A set that cannot be sent leaves the user's choice shown.
    click(page->btn_config()->wheel_direction_group(), 1);
    QCOMPARE(page->btn_config()->wheel_direction_group()->checkedId(), 1);
    // Not even the five queries were sent: the receiver could not be opened at all.
    QCOMPARE(reports_written(), 0);
}

void Qv8PageTest::silence_and_read_errors_leave_the_choices()
{
    Qv8Fixture fixture;
    *fixture.state = {1, 1, 1, 2400, "V3.2.1"};
    const auto page = fixture.enter_page();

    *fixture.state = {0, 0, 0, 1200, "V3.2.1"};
    // A silent device leaves every group as it was, even though the simulated state now differs.
    fixture.state->answers = false;
    page->get_qv8_state();
    QCOMPARE(shown_choices(*page), (QList<int>{1, 1, 1, 2}));
    QCOMPARE(version_shown(*page), QString("固件版本：V1.0.0"));

    fixture.state->answers = true;
    // fail_next makes only the next call of that name fail, so each read below needs its own.
    fakehid::fail_next("hid_read_timeout");
    page->get_qv8_main_btn();
    QCOMPARE(page->btn_config()->main_btn_group()->checkedId(), 1);
    fakehid::fail_next("hid_read_timeout");
    page->get_qv8_dongle_version();
    QCOMPARE(version_shown(*page), QString("固件版本：V1.0.0"));
}

void Qv8PageTest::replies_count_only_the_bytes_read()
{
    Qv8Fixture fixture;
    *fixture.state = {0, 0, 0, 2400, "V3"};
    const auto page = fixture.enter_page();
    // The version is padded with zero bytes in the reply; they must not appear in the label.
    QCOMPARE(version_shown(*page), QString("固件版本：V3"));  // zero padding is not text

    // Three bytes hold no DPI value: 1200 dpi's high byte alone must not be read as 1024.
    fixture.state->dpi = 1200;
    fixture.state->reply_length = 3;
    page->get_qv8_dpi();
    // DPI stays at choice 2, the 2400 read on entering.
    QCOMPARE(page->btn_config()->dpi_group()->checkedId(), 2);

    fixture.state->version = "V4.5.6";
    fixture.state->reply_length = 5;
    page->get_qv8_dongle_version();
    // Five bytes read show only "V4.": the text is cut at the bytes actually read.
    QCOMPARE(version_shown(*page), QString("固件版本：V4."));
}

void Qv8PageTest::unknown_choices_leave_the_group()
{
    // A fresh fixture per value; each unknown value must leave the previously shown choice 1
    // checked.
    for (int unknown : {2, 255}) {
        Qv8Fixture fixture;
        fixture.state->main_button = 1;
        const auto page = fixture.enter_page();
        fixture.state->main_button = unknown;
        page->get_qv8_main_btn();
        QCOMPARE(page->btn_config()->main_btn_group()->checkedId(), 1);
    }
}

void Qv8PageTest::restore_defaults_asks_first_and_rereads()
{
    Qv8Fixture fixture;
    *fixture.state = {1, 1, 1, 2400, "V3.2.1"};
    const auto page = fixture.enter_page();
    const int written = reports_written();

    QTest::mouseClick(page->restore_button(), Qt::LeftButton);
    QVERIFY(page->pop_box()->isVisible());
    // Cancelling the confirmation sends nothing and leaves the DPI as it was.
    QTest::mouseClick(page->pop_box()->cancel_button(), Qt::LeftButton);
    QCOMPARE(reports_written(), written);
    QCOMPARE(fixture.state->dpi, 2400);

    // While the receiver settles, the page takes events: restore is disabled and a second OK
    // does nothing.
    QList<bool> enabled_while_settling;
    // Built before the clicks so that its hook sees the restore report as the first report and the
    // re-read's first query as the second.
    const SettleWatch settle([&] {
        enabled_while_settling.append(page->restore_button()->isEnabled());
        QTest::mouseClick(page->pop_box()->ok_button(), Qt::LeftButton);  // a double click
    });
    QTest::mouseClick(page->restore_button(), Qt::LeftButton);
    QTest::mouseClick(page->pop_box()->ok_button(), Qt::LeftButton);

    QVERIFY(settle.ran_while_settling());
    // The re-read must come at least 300 ms after the restore report.
    QVERIFY2(settle.settled_ms() >= 300, qPrintable(QString::number(settle.settled_ms())));
    QCOMPARE(enabled_while_settling, QList<bool>{false});
    QVERIFY(page->restore_button()->isEnabled());
    QVERIFY(!page->pop_box()->isVisible());
    QCOMPARE(fixture.state->main_button, 0);
    QCOMPARE(fixture.state->dpi, 1200);
    QCOMPARE(shown_choices(*page), (QList<int>{0, 0, 0, 0}));
    // One restore report, then the five queries of the re-read; the second OK added nothing.
    QCOMPARE(reports_written(), written + 1 + 5);
}

void Qv8PageTest::restore_defaults_without_the_receiver_still_rereads()
{
    Qv8Fixture fixture;
    const auto page = fixture.enter_page();
    fakehid::unplug(fixture.node);
    // Called directly, without the confirmation; the write count stays at the five from entering,
    // as nothing can reach the unplugged receiver.
    page->set_qv8_default();
    QVERIFY(page->restore_button()->isEnabled());
    QCOMPARE(reports_written(), 5);
}

// The wait keeps the interface alive: the return button, or an unplug, can delete the page.
void Qv8PageTest::leaving_while_restoring_ends_the_restore()
{
    Qv8Fixture fixture;
    // Ownership passes to the page itself; the QPointer turns null once the return button's
    // deferred deletion runs.
    QPointer<Tavri_QV8> page = fixture.enter_page().release();
    const int written = reports_written();
    // The return, and its deletion then, not at whichever pass of the wait comes next (a late
    // thread may find the wait over after the click).
    const SettleWatch settle([&] {
        QTest::mouseClick(page->return_button(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    QTest::mouseClick(page->restore_button(), Qt::LeftButton);
    QTest::mouseClick(page->pop_box()->ok_button(), Qt::LeftButton);
    QVERIFY(settle.ran_while_settling());
    QVERIFY(page.isNull());
    // Only the restore report was sent; the deleted page never started its re-read.
    QCOMPARE(reports_written(), written + 1);  // the restore, and no re-read
}

void Qv8PageTest::navigation_bar_switches_pages_and_shows_tips()
{
    Qv8Fixture fixture;
    const auto page = fixture.enter_page();
    QV8_Nav_Bar &bar = *page->nav_bar();
    QCOMPARE(bar.geometry(), QRect(0, 602, 1200, 68));
    // The spy collects each nav_btn_selected emission with its id as the first argument.
    QSignalSpy selected(&bar, &QV8_Nav_Bar::nav_btn_selected);

    QTest::mouseClick(bar.device_settings(), Qt::LeftButton);
    QTest::mouseClick(bar.button_settings(), Qt::LeftButton);
    QTest::mouseClick(bar.device_settings(), Qt::LeftButton);
    // One signal per newly checked button; the unchecked one says nothing.
    QCOMPARE(selected.count(), 3);
    QCOMPARE(selected.at(0).at(0).toInt(), 1);
    QCOMPARE(selected.at(1).at(0).toInt(), 0);
    // The last click left device settings checked, and the stack follows it to index 1.
    QCOMPARE(page->settings_stack()->currentIndex(), 1);

    // Sending Enter and Leave straight to a button triggers the tip as hovering would, without
    // moving the pointer.
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(bar.device_settings(), &enter);
    QVERIFY(bar.tip()->isVisible());
    // Each button places the tip at its own position, 558 for device settings and 498 for button
    // settings.
    QCOMPARE(bar.tip()->pos(), QPoint(558, 0));
    QCOMPARE(bar.tip()->text(), QString("设备配置"));
    QCoreApplication::sendEvent(bar.device_settings(), &leave);
    QVERIFY(!bar.tip()->isVisible());
    QCoreApplication::sendEvent(bar.button_settings(), &enter);
    QCOMPARE(bar.tip()->pos(), QPoint(498, 0));
    QCOMPARE(bar.tip()->text(), QString("按键设置"));
}

void Qv8PageTest::return_deletes_the_page()
{
    Qv8Fixture fixture;
    QPointer<Tavri_QV8> page = fixture.enter_page().release();
    QSignalSpy returned(page.data(), &Tavri_QV8::return_back);
    QTest::mouseClick(page->return_button(), Qt::LeftButton);
    // return_back is emitted once per click; the page's deletion is deferred until posted events
    // run.
    QCOMPARE(returned.count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(page.isNull());
}

// QTEST_MAIN creates the application and runs each private slot; the moc include is needed because
// the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(Qv8PageTest)
#include "tst_qv8_page.moc"
