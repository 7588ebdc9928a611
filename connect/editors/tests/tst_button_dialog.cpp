// The function and combination lists and the button assignment dialog: what each choice
// reports, the title, the clearing of the other lists and the fades.
#include "FakeKeyboardHook.h"
#include "editors/FunctionLists.h"
#include "editors/btn_Dialog.h"
#include "editors/micro_Widget.h"
#include "editors/mkey_Edit.h"

#include <QButtonGroup>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QtTest>

namespace {

using Report = QPair<int, bool>;

// Records every (id, checked) pair the list's signal sends, in order. The list of pairs lives on
// the heap and is freed when the list under test is destroyed, so the pointer stays valid exactly
// as long as that list.
template <typename List, typename Signal>
QList<Report> *collect(List *list, Signal signal)
{
    auto *reports = new QList<Report>;
    QObject::connect(list, signal, list, [reports](int id, bool checked) { reports->append({id, checked}); });
    QObject::connect(list, &QObject::destroyed, [reports] { delete reports; });
    return reports;
}

// The fade the dialog runs on its opacity effect, if one runs: judged by what it asks for
// rather than by the clock.
QPropertyAnimation *running_fade(QWidget *dialog)
{
    // Looks through the animations the dialog owns for ones on its opacity effect; none running,
    // or two at once, gives null, so a test that gets a pointer knows exactly one fade is under
    // way.
    QPropertyAnimation *running = nullptr;
    for (auto *fade : dialog->findChildren<QPropertyAnimation *>()) {
        if (fade->targetObject() == dialog->graphicsEffect() && fade->propertyName() == "opacity"
            && fade->state() == QAbstractAnimation::Running) {
            if (running)
                return nullptr;  // two at once
            running = fade;
        }
    }
    return running;
}

qreal opacity_of(QWidget *dialog)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(dialog->graphicsEffect());
    // -1 when the dialog has no opacity effect, a value no real opacity takes.
    return effect ? effect->opacity() : -1;
}

} // namespace

class ButtonDialogTest : public QObject
{
    Q_OBJECT
private slots:
    void function_list_reports_old_and_new_row();
    void combination_list_saves_its_custom_row();
    void choosing_a_function_after_a_custom_combination();
    void unchecking_reports_nothing();
    void tabs_switch_the_panels();
    void saving_a_macro();
    void hides_with_a_fade();
    void reopened_during_the_fade_stays_open();
};

void ButtonDialogTest::function_list_reports_old_and_new_row()
{
    func_List functions;
    QCOMPARE(functions.size(), QSize(275, 374));
    QCOMPARE(functions.rows.size(), 11);
    // Row 0 sits below the ten other rows: 10 rows of 34 pixels end at 340, and 11 give the list's
    // height of 374.
    QCOMPARE(functions.rows[0]->geometry(), QRect(0, 340, 275, 34));
    QCOMPARE(functions.rows[1]->geometry(), QRect(0, 0, 275, 34));
    // -1: no row is checked before the first click.
    QCOMPARE(functions.group->checkedId(), -1);
    QList<Report> *reports = collect(&functions, &func_List::func_btn_Toggled);
    functions.rows[4]->click();
    QCOMPARE(functions.rows[4]->text(), QString("后退"));
    functions.rows[0]->click();
    // The exclusive group unchecks row 4 before checking row 0, so the old row's false comes
    // between the two trues.
    QCOMPARE(*reports, (QList<Report>{{4, true}, {4, false}, {0, true}}));
}

void ButtonDialogTest::combination_list_saves_its_custom_row()
{
    FakeHooks hooks;
    combo_List combinations;
    QCOMPARE(combinations.size(), QSize(275, 400));
    QCOMPARE(combinations.rows[0]->geometry(), QRect(0, 306, 275, 34));
    // Nine rows of 34 end at 306, where row 0 sits; the editor's 60 pixels below it make the
    // height 400.
    QCOMPARE(combinations.editor->geometry(), QRect(0, 340, 242, 60));
    QList<Report> *reports = collect(&combinations, &combo_List::combo_btn_Toggled);

    combinations.rows[5]->click();
    reports->clear();
    emit combinations.editor->mkey_save_clicked();
    // Saving the editor checks the custom row 0, unchecking row 5 first.
    QCOMPARE(*reports, (QList<Report>{{5, false}, {0, true}}));
    reports->clear();
    emit combinations.editor->mkey_save_clicked();  // saved again: reported again
    QCOMPARE(*reports, (QList<Report>{{0, true}}));

    combinations.editor->load_combination(0x01, 0x06);
    combinations.editor->show_mkey();
    combinations.get_mkey_value();
    QCOMPARE(combinations.rows[0]->text(), QString("自定义组合键:CTRL+C"));
}

void ButtonDialogTest::choosing_a_function_after_a_custom_combination()
{
    FakeHooks hooks;
    btn_Dialog dialog;
    QCOMPARE(int(dialog.windowFlags() & (Qt::Popup | Qt::FramelessWindowHint)), 0x809);
    QCOMPARE(dialog.title->text(), QString("单击左键"));
    dialog.combo_tab->click();
    dialog.combo_list->editor->load_combination(0x02, 0x04);
    dialog.combo_list->editor->show_mkey();
    QSignalSpy chosen(&dialog, &btn_Dialog::set_btn);
    dialog.combo_list->rows[0]->click();
    // Row 0 of the combination list reports id 0 and takes its title from the editor.
    QCOMPARE(chosen.takeFirst(), QVariantList{0});
    QCOMPARE(dialog.title->text(), QString("自定义组合键:SHIFT+A"));

    QStringList title_when_chosen;
    // Captures the title at the moment set_btn fires, to check the order of the dialog's slots.
    connect(&dialog, &btn_Dialog::set_btn, [&] { title_when_chosen << dialog.title->text(); });
    dialog.func_tab->click();
    dialog.func_list->rows[5]->click();
    QCOMPARE(chosen.takeFirst(), QVariantList{5});
    QCOMPARE(title_when_chosen, QStringList{"自定义组合键:SHIFT+A"});  // set_btn before the title
    QCOMPARE(dialog.title->text(), QString("前进"));
    // The combination list is cleared under the function tab; its unchecking sends no set_btn, as
    // the next check shows.
    QCOMPARE(dialog.combo_list->group->checkedId(), -1);
    QVERIFY(chosen.isEmpty());

    dialog.combo_tab->click();
    dialog.combo_list->rows[3]->click();
    QCOMPARE(dialog.title->text(), QString("浏览器中的下一个标签(Ctrl+Tab)"));
    QCOMPARE(dialog.func_list->group->checkedId(), -1);
}

void ButtonDialogTest::unchecking_reports_nothing()
{
    FakeHooks hooks;
    btn_Dialog dialog;
    dialog.func_list->rows[2]->click();
    QSignalSpy chosen(&dialog, &btn_Dialog::set_btn);
    const QString title = dialog.title->text();
    // Under the combination tab, btn_clear clears the function list, whose row 2 was checked.
    dialog.combo_tab->click();
    dialog.btn_clear(0, true);  // clears the function list: its toggled(false) is ignored
    QCOMPARE(dialog.func_list->group->checkedId(), -1);
    QVERIFY(chosen.isEmpty());
    QCOMPARE(dialog.title->text(), title);
}

void ButtonDialogTest::tabs_switch_the_panels()
{
    FakeHooks hooks;
    btn_Dialog dialog;
    // Shown first: a child reports isVisible only while its window is shown.
    dialog.show();
    const auto shown = [&] {
        return QList<bool>{dialog.func_area->isVisible(), dialog.combo_area->isVisible(), dialog.recorder->isVisible()};
    };
    QCOMPARE(shown(), (QList<bool>{true, false, false}));
    dialog.combo_tab->click();
    QCOMPARE(shown(), (QList<bool>{false, true, false}));
    dialog.macro_tab->click();
    QCOMPARE(shown(), (QList<bool>{false, false, true}));
    dialog.func_tab->click();
    QCOMPARE(shown(), (QList<bool>{true, false, false}));
}

void ButtonDialogTest::saving_a_macro()
{
    FakeHooks hooks;
    btn_Dialog dialog;
    // One row checked in each list, so the save must clear both.
    dialog.func_list->rows[3]->click();
    dialog.combo_list->rows[2]->click();
    dialog.macro_tab->click();
    QSignalSpy saved(&dialog, &btn_Dialog::save_micro_clicked);
    dialog.recorder->save_button()->click();
    // save_micro_clicked always carries 1.
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.first(), QVariantList{1});
    // The macro tab's title, whatever row was checked before.
    QCOMPARE(dialog.title->text(), QString("多键宏"));
    QCOMPARE(dialog.func_list->group->checkedId(), -1);
    QCOMPARE(dialog.combo_list->group->checkedId(), -1);
}

void ButtonDialogTest::hides_with_a_fade()
{
    FakeHooks hooks;
    btn_Dialog dialog;
    dialog.show();
    QVERIFY(dialog.isVisible());
    // hide only starts the fade-out; the dialog stays visible until it ends.
    dialog.hide();
    QVERIFY(dialog.isVisible());
    QPropertyAnimation *fade = running_fade(&dialog);
    QVERIFY(fade);
    // The fade's settings: kFadeMs, one run, from full opacity to none.
    QCOMPARE(fade->duration(), 500);
    QCOMPARE(fade->loopCount(), 1);
    QCOMPARE(fade->startValue().toReal(), 1.0);
    QCOMPARE(fade->endValue().toReal(), 0.0);
    QTRY_VERIFY(opacity_of(&dialog) < 1.0);  // under way
    dialog.hide();  // the running fade goes on
    QVERIFY(dialog.isVisible());
    // The second hide started no new fade: the same one is still the only one running.
    QCOMPARE(running_fade(&dialog), fade);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 10000);  // at the fade's end, however late a busy machine runs it
    QCOMPARE(fade->state(), QAbstractAnimation::Stopped);
    dialog.hide();  // hidden already: nothing starts
    QCOMPARE(running_fade(&dialog), nullptr);
    QVERIFY(!dialog.isVisible());
}

// The fade-out stops: its end, which hides the dialog, never comes; the fade-in runs to full.
void ButtonDialogTest::reopened_during_the_fade_stays_open()
{
    FakeHooks hooks;
    btn_Dialog dialog;
    dialog.show();
    dialog.hide();
    QPropertyAnimation *fade_out = running_fade(&dialog);
    QVERIFY(fade_out);
    QTRY_VERIFY(opacity_of(&dialog) < 1.0);  // under way
    dialog.show();
    QCOMPARE(fade_out->state(), QAbstractAnimation::Stopped);
    // The fade now running is the fade-in, the only animation left running after show.
    QPropertyAnimation *fade_in = running_fade(&dialog);
    QVERIFY(fade_in);
    QCOMPARE(fade_in->endValue().toReal(), 1.0);
    QSignalSpy faded_in(fade_in, &QAbstractAnimation::finished);
    QVERIFY(faded_in.wait(10000));
    QVERIFY(dialog.isVisible());
    QCOMPARE(opacity_of(&dialog), 1.0);
}

QTEST_MAIN(ButtonDialogTest)
#include "tst_button_dialog.moc"
