// The ZY5 button page: its markers on the drawn mouse; against the simulated mouse, where the
// dialog opens, every button given a function, a preset or custom combination or a recorded
// macro and read back, a key with no table row written back unchanged, and macros read into
// the recorder.
#include "Zy5Fixture.h"
#include "devices/ZY5_Btn_Config.h"
#include "editors/FunctionLists.h"
#include "editors/PopBox.h"
#include "editors/btn_Dialog.h"
#include "editors/micro_Widget.h"
#include "editors/mkey_Edit.h"
#include "editors/tests/FakeKeyboardHook.h"

#include <QButtonGroup>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include <functional>

namespace {

// Virtual-key codes for left Ctrl, left Shift and right Alt as the fake keyboard hook takes them;
// 0x41 and 0x42 below are A and B.
constexpr std::uint32_t LCTRL = 0xA2, LSHIFT = 0xA0, RALT = 0xA5;

// The simulated mouse, with every report written to it kept.
struct ButtonsFixture : Zy5Fixture {
    // Every report sent to the mouse, in order, used to count reads and writes by report id and
    // command.
    std::vector<fakehid::Bytes> written;
    // -1 turns the unplugging off; otherwise it counts down on each macro event report.
    int unplug_after_macro_reports = -1;  // the mouse goes away after that many event reports

    ButtonsFixture()
    {
        // The fixture's default mouse is replaced by one whose respond wraps the simulated one, so
        // each report is recorded before it is answered.
        fakehid::unplug(node);
        fakehid::Device mouse = simulated::zy5("usb-0000:00:14.0-3", state);
        mouse.respond = [this, respond = mouse.respond](const fakehid::Bytes &report) {
            written.push_back(report);
            const auto answer = respond(report);
            // On the report that brings the count to zero the answer is still returned, then the
            // mouse disappears; with 1 exactly one macro event report gets through.
            if (report[1] == 0xF1 && unplug_after_macro_reports >= 0 && --unplug_after_macro_reports == 0)
                fakehid::unplug(node);
            return answer;
        };
        node = fakehid::plug(mouse);
    }

    // Counts reports whose first byte is the report id and second the command; size > 1 skips
    // shorter reports.
    int written_count(std::uint8_t report_id, std::uint8_t command) const
    {
        return int(std::count_if(written.begin(), written.end(), [&](const fakehid::Bytes &report) {
            return report.size() > 1 && report[0] == report_id && report[1] == command;
        }));
    }

    const simulated::Zy5Button &button(int id) const { return state->buttons.at(id); }
};

// Button state as the tests compare it: type 0 is a function, 1 a combination, 2 a macro. sub is
// the table row, 0 for a custom combination, whose modifier bits and key usage follow. For a macro
// the third field carries the event count.
struct Assignment {
    int type, sub, modifiers, key_usage;
    bool operator==(const Assignment &other) const
    {
        return type == other.type && sub == other.sub && modifiers == other.modifiers && key_usage == other.key_usage;
    }
};

// Leaves the macro bytes out; tests compare those separately.
Assignment assignment_of(const simulated::Zy5Button &button)
{
    return {button.type, button.sub, button.modifiers, button.key_usage};
}

// checkedId() cannot tell "none" from a broken group, so the checked buttons are counted.
int checked_buttons(const QButtonGroup &group)
{
    const QList<QAbstractButton *> buttons = group.buttons();
    return int(std::count_if(buttons.begin(), buttons.end(), [](const QAbstractButton *b) { return b->isChecked(); }));
}

// Delivers a focus-in event straight to the editor's line edit, which the tests do before pressing
// keys meant for it.
void focus_editor(mkey_Edit *editor)
{
    QFocusEvent focus(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(editor->line_edit(), &focus);
}

// A button page entered on the simulated mouse, with the dialog opened by clicking a button.
struct ButtonPage {
    // Declared first so it is built before config and dialog, which point into it and are valid
    // only while it lives.
    std::unique_ptr<Tavri_ZY5> page;
    ZY5_Btn_Config *config;
    btn_Dialog *dialog;

    explicit ButtonPage(const ButtonsFixture &fixture)
        : page(fixture.enter_page())
        , config(page->btn_config())
        , dialog(config->dialog())
    {
    }

    // Clicks the marker with that group id; the ids used run from 2 to 9.
    void open(int id) { config->button_group()->button(id)->click(); }
};

} // namespace

class Zy5ButtonsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { use_private_app_data(); }

    void markers_sit_on_the_drawing();
    void dialog_opens_beside_the_button();
    void unchecking_leaves_no_button_chosen();
    void every_button_round_trip();
    void key_without_table_row_is_written_back();
    void macro_is_read_into_the_recorder();
    void a_failed_macro_read_offers_nothing_to_save();
    void a_failed_macro_write_is_told_and_undone();
    void a_failed_macro_write_puts_back_the_choice_saved_before_it();
    void a_failed_read_shows_the_last_assignment_read();
};

// The page's pictures alone, markers hidden: under the centre of each marker lies the mouse.
void Zy5ButtonsTest::markers_sit_on_the_drawing()
{
    ZY5_Btn_Config page;
    page.resize(1200, 670);  // as in the device page
    const QList<QAbstractButton *> markers = page.button_group()->buttons();
    QCOMPARE(markers.size(), 8);
    for (QAbstractButton *marker : markers)
        marker->hide();
    // Children are drawn into a transparent image with the markers hidden, so an opaque pixel at a
    // marker's centre can only come from the mouse picture.
    QImage pictures(page.size(), QImage::Format_ARGB32);
    pictures.fill(Qt::transparent);
    page.render(&pictures, QPoint(), QRegion(), QWidget::DrawChildren);
    for (QAbstractButton *marker : markers) {
        const QPoint centre = marker->geometry().center();
        QVERIFY2(qAlpha(pictures.pixel(centre)) == 255,
                 qPrintable(QString("button %1 at %2,%3").arg(page.button_group()->id(marker))
                                .arg(centre.x()).arg(centre.y())));
    }
}

void Zy5ButtonsTest::dialog_opens_beside_the_button()
{
    ButtonsFixture fixture;
    FakeHooks hooks;
    ButtonPage buttons(fixture);
    QCOMPARE(buttons.config->button_group()->buttons().size(), 8);
    const QPoint origin = buttons.config->mapToGlobal(QPoint(0, 0));

    buttons.open(5);  // toggled, then clicked: two reads
    // 0x4D/0xB0 is the assignment read; each open is counted by it.
    QCOMPARE(fixture.written_count(0x4D, 0xB0), 2);
    QVERIFY(buttons.dialog->isVisible());
    QCOMPARE(buttons.dialog->pos(), origin + QPoint(386 + 30, 276 - 12));
    buttons.open(5);  // already checked: one read
    QCOMPARE(fixture.written_count(0x4D, 0xB0), 3);

    buttons.open(3);
    // Button 3's dialog is placed up and to the left of it, unlike button 5's.
    QCOMPARE(buttons.dialog->pos(), origin + QPoint(820 - 350, 350 - 60));
    // The factory assignment of button 3 is function 1.
    QVERIFY(buttons.dialog->func_tab->isChecked());
    QCOMPARE(buttons.dialog->func_list->group->checkedId(), 1);
    QCOMPARE(buttons.dialog->title->text(), QString("单击左键"));
    QCOMPARE(fixture.rejections(), 0);
}

// The group stays exclusive: later clicks choose one button at a time.
void Zy5ButtonsTest::unchecking_leaves_no_button_chosen()
{
    ButtonsFixture fixture;
    FakeHooks hooks;
    ButtonPage buttons(fixture);
    const QButtonGroup &group = *buttons.config->button_group();
    buttons.open(5);
    // set_btn_unchecked is reached by name; the call fails if no such invokable member exists.
    QVERIFY(QMetaObject::invokeMethod(buttons.config, "set_btn_unchecked"));
    QCOMPARE(checked_buttons(group), 0);

    // After all were unchecked, the group must become exclusive again: opening 7 then 2 leaves
    // only 2 checked.
    buttons.open(7);
    buttons.open(2);
    QCOMPARE(checked_buttons(group), 1);
    QCOMPARE(group.checkedId(), 2);
    QVERIFY(buttons.dialog->isVisible());
}

void Zy5ButtonsTest::every_button_round_trip()
{
    ButtonsFixture fixture;
    FakeHooks hooks;
    ButtonPage buttons(fixture);
    btn_Dialog &dialog = *buttons.dialog;

    buttons.open(2);
    dialog.func_tab->click();
    dialog.func_list->rows[4]->click();

    buttons.open(3);
    dialog.combo_tab->click();
    dialog.combo_list->rows[3]->click();

    buttons.open(4);
    dialog.combo_tab->click();
    focus_editor(dialog.combo_list->editor);
    // Shift, Ctrl and A are held while saving, giving modifiers 0x03 and key usage 0x04; the keys
    // are released afterwards.
    for (std::uint32_t vkey : {LSHIFT, LCTRL, 0x41u})
        press_key(vkey);
    dialog.combo_list->editor->save_button()->click();
    for (std::uint32_t vkey : {0x41u, LCTRL, LSHIFT})
        release_key(vkey);

    buttons.open(5);
    dialog.macro_tab->click();
    dialog.recorder->record_button()->click();
    // 15 taps of the digit keys give 30 press and release events.
    for (int stroke = 0; stroke < 15; ++stroke)
        tap_key(0x30 + stroke % 10);
    dialog.recorder->record_button()->click();
    // Taken just before saving, so only this macro's event reports are counted.
    const int macro_reports_before = fixture.written_count(0x57, 0xF1);
    dialog.recorder->save_button()->click();
    QCOMPARE(fixture.written_count(0x57, 0xF1) - macro_reports_before, 3);  // 14 + 14 + 2 events

    buttons.open(6);
    dialog.func_tab->click();
    dialog.func_list->rows[0]->click();

    buttons.open(7);
    dialog.combo_tab->click();
    dialog.combo_list->rows[9]->click();

    buttons.open(8);
    dialog.combo_tab->click();
    // Cleared first so the right Alt alone is saved: modifiers 0x40, no key.
    dialog.combo_list->editor->clear_button()->click();
    focus_editor(dialog.combo_list->editor);
    tap_key(RALT);
    dialog.combo_list->editor->save_button()->click();

    buttons.open(9);
    dialog.func_tab->click();
    dialog.func_list->rows[10]->click();

    QCOMPARE(assignment_of(fixture.button(2)), (Assignment{0, 4, 0, 0}));
    QCOMPARE(assignment_of(fixture.button(3)), (Assignment{1, 3, 0, 0}));
    QCOMPARE(assignment_of(fixture.button(4)), (Assignment{1, 0, 0x03, 0x04}));
    QCOMPARE(assignment_of(fixture.button(5)), (Assignment{2, 0, 30, 0}));
    // 30 events of four bytes each.
    QCOMPARE(fixture.button(5).macro.size(), std::size_t(120));
    QCOMPARE(assignment_of(fixture.button(6)), (Assignment{0, 0, 0, 0}));
    QCOMPARE(assignment_of(fixture.button(7)), (Assignment{1, 9, 0, 0}));
    QCOMPARE(assignment_of(fixture.button(8)), (Assignment{1, 0, 0x40, 0}));
    QCOMPARE(assignment_of(fixture.button(9)), (Assignment{0, 10, 0, 0}));
    QCOMPARE(fixture.rejections(), 0);

    // Read back, each in a page opened afresh.
    ButtonPage again(fixture);
    btn_Dialog &shown = *again.dialog;
    const struct {
        int id;
        QPushButton *tab;
        QButtonGroup *list;
        int row;
        QString title;
    } expected[] = {
        {2, shown.func_tab, shown.func_list->group, 4, "后退"},
        {3, shown.combo_tab, shown.combo_list->group, 3, "浏览器中的下一个标签(Ctrl+Tab)"},
        {4, shown.combo_tab, shown.combo_list->group, 0, "自定义组合键:CTRL+SHIFT+A"},
        {5, shown.macro_tab, nullptr, -1, "多键宏"},
        {6, shown.func_tab, shown.func_list->group, 0, "禁用"},
        {7, shown.combo_tab, shown.combo_list->group, 9, "复制(Ctrl+C)"},
        {8, shown.combo_tab, shown.combo_list->group, 0, "自定义组合键:RIGHT ALT"},
        {9, shown.func_tab, shown.func_list->group, 10, "向右滚动"},
    };
    for (const auto &button : expected) {
        again.open(button.id);
        QVERIFY2(button.tab->isChecked(), qPrintable(QString::number(button.id)));
        if (button.list)
            QCOMPARE(button.list->checkedId(), button.row);
        QCOMPARE(shown.title->text(), button.title);
    }
    again.open(5);
    QCOMPARE(shown.recorder->events().size(), std::size_t(30));
    QCOMPARE(shown.recorder->events()[2].usage, std::uint8_t(0x1E));  // the key "1" pressed
    // With a macro shown, neither list keeps a row from earlier buttons.
    QCOMPARE(shown.func_list->group->checkedId(), -1);
    QCOMPARE(shown.combo_list->group->checkedId(), -1);
}

void Zy5ButtonsTest::key_without_table_row_is_written_back()
{
    ButtonsFixture fixture;
    fixture.state->buttons[6] = {1, 0, 0x01, 0x58, {}};  // Ctrl + keypad Enter
    FakeHooks hooks;
    ButtonPage buttons(fixture);
    mkey_Edit &editor = *buttons.dialog->combo_list->editor;

    buttons.open(6);
    QVERIFY(buttons.dialog->combo_tab->isChecked());
    // A key missing from the table still opens as a custom combination; the title shows only the
    // modifier.
    QCOMPARE(buttons.dialog->combo_list->group->checkedId(), 0);
    QCOMPARE(buttons.dialog->title->text(), QString("自定义组合键:CTRL"));
    // The usage 0x58 the editor cannot name is written back, not dropped.
    editor.save_button()->click();  // saved unchanged
    QCOMPARE(assignment_of(fixture.button(6)), (Assignment{1, 0, 0x01, 0x58}));

    focus_editor(&editor);
    tap_key(LSHIFT);  // a modifier keeps the key
    editor.save_button()->click();
    QCOMPARE(assignment_of(fixture.button(6)), (Assignment{1, 0, 0x03, 0x58}));
    // B replaces the key, usage 0x05, while the Shift and Ctrl bits set before stay.
    tap_key(0x42);
    editor.save_button()->click();
    QCOMPARE(assignment_of(fixture.button(6)), (Assignment{1, 0, 0x03, 0x05}));
}

void Zy5ButtonsTest::macro_is_read_into_the_recorder()
{
    ButtonsFixture fixture;
    // A, 250 ms, A released, 40 ms, keypad Enter (no key of ours) pressed.
    fixture.state->buttons[7] = {2, 1, 3, 0, {0x04, 0, 0, 0, 0x04, 1, 250, 0, 0x58, 0, 40, 0}};
    FakeHooks hooks;
    ButtonPage buttons(fixture);
    micro_Widget &recorder = *buttons.dialog->recorder;

    buttons.open(7);
    QVERIFY(buttons.dialog->macro_tab->isChecked());
    QVERIFY(recorder.record_delay());
    QCOMPARE(recorder.events().size(), std::size_t(3));
    QCOMPARE(recorder.events()[1].delay_ms, std::uint16_t(250));
    // Three events plus two rows for their nonzero delays; the first event's zero delay has no
    // row.
    QCOMPARE(recorder.event_view()->count(), 5);
    QCOMPARE(recorder.event_view()->item(1)->text(), QString("250 毫秒延迟"));

    buttons.open(2);  // not a macro: the recorder keeps its list
    QCOMPARE(recorder.events().size(), std::size_t(3));

    buttons.open(7);
    buttons.dialog->macro_tab->click();
    recorder.save_button()->click();  // written back as read, the unlisted usage included
    // The bytes go back exactly as read, including usage 0x58.
    QCOMPARE(fixture.button(7).macro, (fakehid::Bytes{0x04, 0, 0, 0, 0x04, 1, 250, 0, 0x58, 0, 40, 0}));
    QCOMPARE(assignment_of(fixture.button(7)), (Assignment{2, 1, 3, 0}));
}

// Another button's macro stays in the recorder no longer than its own read fails.
void Zy5ButtonsTest::a_failed_macro_read_offers_nothing_to_save()
{
    ButtonsFixture fixture;
    fixture.state->buttons[3] = {2, 0, 2, 0, {0x04, 0, 0, 0, 0x04, 1, 0, 0}};
    fixture.state->buttons[7] = {2, 1, 3, 0, {0x05, 0, 0, 0, 0x05, 1, 9, 0, 0x06, 0, 9, 0}};
    FakeHooks hooks;
    ButtonPage buttons(fixture);
    micro_Widget &recorder = *buttons.dialog->recorder;
    buttons.open(3);
    // Button 3's two-event macro is now in the recorder, where a failed read of button 7 must not
    // leave it.
    QCOMPARE(recorder.events().size(), std::size_t(2));

    // With no reply the macro read fails.
    fixture.state->macro_reply_length = 0;  // the macro interface answers nothing
    buttons.open(7);
    QVERIFY(buttons.dialog->macro_tab->isChecked());
    QVERIFY(recorder.unread());
    QVERIFY(recorder.events().empty());
    QCOMPARE(recorder.event_view()->count(), 1);
    QCOMPARE(recorder.event_view()->item(0)->text(), QString("未能读取宏"));
    // The click goes through the mouse, so a disabled button sends nothing: no 0xB1 assignment
    // write follows.
    QVERIFY(!recorder.save_button()->isEnabled());
    QTest::mouseClick(recorder.save_button(), Qt::LeftButton);
    QCOMPARE(fixture.written_count(0x4D, 0xB1), 0);

    // Recording anew clears the unread state; the single tap of A gives two events, saved as type
    // 2, sub 0, count 2.
    recorder.record_button()->click();
    tap_key(0x41);
    recorder.record_button()->click();
    QVERIFY(!recorder.unread());
    recorder.save_button()->click();
    QCOMPARE(assignment_of(fixture.button(7)), (Assignment{2, 0, 2, 0}));
    QCOMPARE(fixture.button(7).macro, (fakehid::Bytes{0x04, 0, 0, 0, 0x04, 1, 0, 0}));

    // Replies work again, but both assignment reads fail, so the recorder goes back to unread
    // rather than showing button 3's macro.
    fixture.state->macro_reply_length = 64;
    fakehid::fail_next("hid_read_timeout");  // both assignment reads of button 3 fail
    fakehid::fail_next("hid_read_timeout");
    buttons.open(3);
    QVERIFY(recorder.unread());
}

void Zy5ButtonsTest::a_failed_macro_write_is_told_and_undone()
{
    ButtonsFixture fixture;
    fixture.state->buttons[6] = {2, 1, 2, 0, {0x05, 0, 0, 0, 0x05, 1, 7, 0}};
    FakeHooks hooks;
    ButtonPage buttons(fixture);
    micro_Widget &recorder = *buttons.dialog->recorder;
    PopBox &notice = *buttons.config->notice();
    // Fills the recorder with count identical presses of A, chooses the macro tab and saves.
    const auto save_macro_of = [&](std::size_t count) {
        recorder.set_events(std::vector<MacroEvent>(count, MacroEvent{0x04, 0, 0}));
        buttons.dialog->macro_tab->click();
        recorder.save_button()->click();
    };

    buttons.open(5);  // a function
    const Assignment function = assignment_of(fixture.button(5));
    fakehid::fail_next("hid_write", 2);  // the assignment and one chunk pass
    save_macro_of(30);
    QVERIFY(notice.isVisible());
    QCOMPARE(notice.text_label()->text(), QString("多键宏写入失败，请检查鼠标连接"));
    QVERIFY(!notice.cancel_button()->isVisible());
    // The function button 5 had before the failed write is restored.
    QCOMPARE(assignment_of(fixture.button(5)), function);
    notice.ok_button()->click();
    QVERIFY(!notice.isVisible());

    buttons.open(6);  // a macro, written back whole
    fakehid::fail_next("hid_write", 1);
    save_macro_of(20);
    QVERIFY(notice.isVisible());
    QCOMPARE(assignment_of(fixture.button(6)), (Assignment{2, 1, 2, 0}));
    // Button 6's earlier macro is written back byte for byte.
    QCOMPARE(fixture.button(6).macro, (fakehid::Bytes{0x05, 0, 0, 0, 0x05, 1, 7, 0}));
    notice.hide();

    const int written = int(fixture.written.size());
    // 256 events are one over the limit: the save is refused before any report is sent.
    save_macro_of(256);
    QCOMPARE(int(fixture.written.size()), written);
    QVERIFY(notice.isVisible());
    QCOMPARE(notice.text_label()->text(), QString("多键宏最多255个按键事件，未写入"));
    notice.hide();

    // The mouse is unplugged while the events go out.
    buttons.open(4);
    // Cleared so the count below covers only this save.
    fixture.written.clear();
    fixture.unplug_after_macro_reports = 1;
    save_macro_of(30);
    QVERIFY(notice.isVisible());
    QCOMPARE(notice.text_label()->text(), QString("多键宏写入失败，请检查鼠标连接"));
    // Only the macro event report sent before the unplug went out.
    QCOMPARE(fixture.written_count(0x57, 0xF1), 1);
    QCOMPARE(fixture.rejections(), 0);
}

// The assignment put back is the one in force just before the failed write: a choice saved
// a moment before in the same dialog, not the one read when it opened.
void Zy5ButtonsTest::a_failed_macro_write_puts_back_the_choice_saved_before_it()
{
    const struct {
        const char *choice;
        std::function<void(btn_Dialog &)> choose;
        Assignment saved;
        fakehid::Bytes macro;
    } cases[] = {
        {"a function", [](btn_Dialog &dialog) { dialog.func_list->rows[7]->click(); }, {0, 7, 0, 0}, {}},
        {"a preset combination", [](btn_Dialog &dialog) {
             dialog.combo_tab->click();
             dialog.combo_list->rows[3]->click();
         }, {1, 3, 0, 0}, {}},
        {"a custom combination", [](btn_Dialog &dialog) {
             dialog.combo_tab->click();
             focus_editor(dialog.combo_list->editor);
             tap_key(LCTRL);
             tap_key(0x41);
             dialog.combo_list->editor->save_button()->click();
         }, {1, 0, 0x01, 0x04}, {}},
        {"a macro", [](btn_Dialog &dialog) {
             dialog.macro_tab->click();
             dialog.recorder->set_events({{0x05, 0, 0}, {0x05, 1, 0}});
             dialog.recorder->save_button()->click();
         }, {2, 0, 2, 0}, {0x05, 0, 0, 0, 0x05, 1, 0, 0}},
    };
    for (const auto &c : cases) {
        // A fresh mouse per case, so no earlier case's writes carry over.
        ButtonsFixture fixture;  // button 5 holds function 3
        FakeHooks hooks;
        ButtonPage buttons(fixture);
        btn_Dialog &dialog = *buttons.dialog;
        buttons.open(5);
        c.choose(dialog);
        QVERIFY2(assignment_of(fixture.button(5)) == c.saved, c.choice);

        // 30 events make the write fail partway through the macro.
        dialog.recorder->set_events(std::vector<MacroEvent>(30, MacroEvent{0x04, 0, 0}));
        dialog.macro_tab->click();
        fakehid::fail_next("hid_write", 2);  // the assignment and one chunk pass
        dialog.recorder->save_button()->click();
        QVERIFY2(buttons.config->notice()->isVisible(), c.choice);
        QVERIFY2(assignment_of(fixture.button(5)) == c.saved, c.choice);
        // Macro bytes are compared only when the choice saved was a macro.
        if (c.saved.type == 2)
            QVERIFY2(fixture.button(5).macro == c.macro, c.choice);
        QCOMPARE(fixture.rejections(), 0);
    }
}

// A choice saved is in force for the put-back, but a failed read shows the last one read.
void Zy5ButtonsTest::a_failed_read_shows_the_last_assignment_read()
{
    ButtonsFixture fixture;  // button 5 holds function 3
    FakeHooks hooks;
    ButtonPage buttons(fixture);
    btn_Dialog &dialog = *buttons.dialog;
    buttons.open(5);
    dialog.func_list->rows[7]->click();
    // The choice is saved on the mouse, but the dialog's record of the last read still says
    // function 3.
    QCOMPARE(assignment_of(fixture.button(5)), (Assignment{0, 7, 0, 0}));

    fakehid::fail_next("hid_read_timeout");  // both assignment reads of button 6 fail
    fakehid::fail_next("hid_read_timeout");
    buttons.open(6);
    QVERIFY(dialog.func_tab->isChecked());
    // Row 3 is button 5's function as read when its dialog opened, not row 7 saved since.
    QVERIFY(dialog.func_list->rows[3]->isChecked());
    QVERIFY(!dialog.func_list->rows[7]->isChecked());
}

QTEST_MAIN(Zy5ButtonsTest)
#include "tst_zy5_buttons.moc"
