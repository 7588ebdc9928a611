// The ZY5 lighting page against the simulated mouse: effect, speed and colour round trips,
// the colour presets in "user_color.ini", and typed colour values.
#include "Zy5Fixture.h"
#include "devices/UserColorSettings.h"
#include "devices/ZY5_Led_Config.h"
#include "editors/ColorBtn.h"
#include "editors/QHueSlider.h"
#include "editors/SpeedSlider.h"
#include "editors/color_picker_Square.h"

#include <QButtonGroup>
#include <QImage>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>

namespace {

using Rgb = QList<int>;

// Reads back what the simulated mouse was last sent, in the same red, green, blue order as rgb(),
// so the two can be compared directly.
Rgb device_colour(const simulated::Zy5State &state)
{
    return {state.red, state.green, state.blue};
}

Rgb rgb(const QColor &colour)
{
    return {colour.red(), colour.green(), colour.blue()};
}

// The preset as the file holds it, read apart from the program's store.
Rgb stored_preset(int n)
{
    // Flushes the program's own store first; otherwise writes still pending in it would be missing
    // from the separate reader opened next.
    user_color_settings().sync();
    // A second QSettings on the same path reads the file as it stands on disk, not the program's
    // cached view of it.
    const QSettings file(user_color_settings().fileName(), QSettings::IniFormat);
    const QString section = QStringLiteral("COLOR%1/").arg(n);
    // -1 is the fallback for an absent key, so a missing component can be told apart from a stored
    // 0.
    return {file.value(section + "Red", -1).toInt(), file.value(section + "Green", -1).toInt(),
            file.value(section + "Blue", -1).toInt()};
}

// The colour the red, green and blue edits show.
Rgb edited_colour(const ZY5_Led_Config &led)
{
    // QString::toInt yields 0 for empty or non-numeric text, so a cleared edit reads as 0 here.
    return {led.red_edit()->text().toInt(), led.green_edit()->text().toInt(), led.blue_edit()->text().toInt()};
}

void click(QButtonGroup *group, int id)
{
    QTest::mouseClick(group->button(id), Qt::LeftButton);
}

int visibly_different_pixels(const QImage &a, const QImage &b)
{
    // Compares only the area both images share; a pixel counts when its summed channel difference
    // exceeds 120, and the bool adds as 0 or 1.
    int count = 0;
    for (int y = 0; y < qMin(a.height(), b.height()); ++y)
        for (int x = 0; x < qMin(a.width(), b.width()); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            count += qAbs(p.red() - q.red()) + qAbs(p.green() - q.green()) + qAbs(p.blue() - q.blue()) > 120;
        }
    return count;
}

void retype(QLineEdit *edit, const QString &text)
{
    // Selecting everything first makes the typed text replace the old value instead of being
    // appended to it. Each character is typed separately, so each one can trigger its own report.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Starts every lighting test on the steady effect with colour 10, 20, 30, so a test can tell a
// colour that was sent from one that was left alone.
struct LightingFixture : Zy5Fixture {
    LightingFixture()
    {
        state->effect = 1;
        state->red = 10;
        state->green = 20;
        state->blue = 30;
    }
};

} // namespace

class Zy5LightingTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { use_private_app_data(); }
    // Empties the shared preset store before each test, so presets from an earlier test cannot
    // leak into the next one.
    void init() { user_color_settings().clear(); }

    void effects_enable_their_controls_data();
    void effects_enable_their_controls();
    void the_effect_reaches_a_new_page();
    void each_speed_step_is_sent_and_reaches_a_new_page();
    void a_picked_colour_reaches_a_new_page();
    void a_chosen_preset_keeps_picked_colours_across_pages();
    void restoring_presets_chooses_none();
    void saved_presets_are_read_and_repaired_data();
    void saved_presets_are_read_and_repaired();
    void each_typed_change_is_sent_data();
    void each_typed_change_is_sent();
    void typed_components_reach_the_chosen_preset_hex_codes_do_not();
};

void Zy5LightingTest::effects_enable_their_controls_data()
{
    QTest::addColumn<int>("effect");
    QTest::addColumn<bool>("speed");
    QTest::addColumn<bool>("colour");
    QTest::newRow("off") << 0 << false << false;
    QTest::newRow("steady") << 1 << false << true;
    QTest::newRow("breathing") << 2 << true << true;
    QTest::newRow("carousel") << 3 << true << false;
    QTest::newRow("shooting") << 4 << false << true;
    QTest::newRow("rage") << 6 << false << false;
}

void Zy5LightingTest::effects_enable_their_controls()
{
    QFETCH(int, effect);
    QFETCH(bool, speed);
    QFETCH(bool, colour);
    LightingFixture mouse;
    // Starts on a different effect from the one clicked: effect 0 starts from 1, every other
    // effect from 0. Clicking the already checked button of an exclusive group changes nothing, so
    // this makes the click a real change.
    mouse.state->effect = effect == 0 ? 1 : 0;
    const auto page = mouse.enter_page();
    const ZY5_Led_Config &led = *page->led_config();
    // The button ids are the effect codes, which is why the rows can skip 5 and use 6 for rage.
    click(led.effect_group(), effect);
    QCOMPARE(mouse.state->effect, effect);
    QCOMPARE(led.speed_slider()->isEnabled(), speed);
    QCOMPARE(led.frequency_label()->isEnabled(), speed);
    for (QWidget *part : {static_cast<QWidget *>(led.color_square()), static_cast<QWidget *>(led.preset(1)),
                          static_cast<QWidget *>(led.preset(6)), static_cast<QWidget *>(led.restore_presets_button()),
                          static_cast<QWidget *>(led.red_edit()), static_cast<QWidget *>(led.hex_edit())})
        QCOMPARE(part->isEnabled(), colour);

    // The checked button's icon stands out from its fill: blanking it changes the picture.
    auto *button = static_cast<QPushButton *>(led.effect_group()->button(effect));
    QVERIFY(button->isChecked());
    const QImage shown = button->grab().toImage();
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    button->setIcon(QIcon(blank));
    // Demands at least 12 pixels that differ clearly, so that only a visible icon passes and
    // slight antialiasing differences do not.
    QCOMPARE(visibly_different_pixels(shown, button->grab().toImage()) >= 12, true);
}

// The old effect's button unchecks, the new one checks: two reports, both with the new effect.
void Zy5LightingTest::the_effect_reaches_a_new_page()
{
    LightingFixture mouse;
    {
        const auto page = mouse.enter_page();
        const int written = Zy5Fixture::reports_written();
        click(page->led_config()->effect_group(), 3);
        // The new effect is sent while the colour stays 10, 20, 30; a write must not reset the
        // colour.
        QCOMPARE(Zy5Fixture::reports_written(), written + 2);
        QCOMPARE(mouse.state->effect, 3);
        QCOMPARE(device_colour(*mouse.state), (Rgb{10, 20, 30}));
    }
    // A freshly entered page reads the effect back from the mouse, which shows that the write
    // actually reached it.
    QCOMPARE(mouse.enter_page()->led_config()->effect_group()->checkedId(), 3);
    QCOMPARE(Zy5Fixture::rejections(), 0);
}

void Zy5LightingTest::each_speed_step_is_sent_and_reaches_a_new_page()
{
    LightingFixture mouse;
    // Breathing (2) is one of the effects that enables the speed slider.
    mouse.state->effect = 2;
    {
        const auto page = mouse.enter_page();
        SpeedSlider *speed = page->led_config()->speed_slider();
        const int written = Zy5Fixture::reports_written();
        for (int step : {5, 6, 7})
            speed->setValue(step);
        // Each of the three distinct values sends exactly one report.
        QCOMPARE(Zy5Fixture::reports_written(), written + 3);
        QCOMPARE(mouse.state->frequency, 7);
        QCOMPARE(speed->value_label()->text(), QString("7"));
        // Setting the same value again sends nothing, because QSlider emits valueChanged only when
        // the value actually changes.
        speed->setValue(7);
        QCOMPARE(Zy5Fixture::reports_written(), written + 3);
    }
    const auto page = mouse.enter_page();
    QCOMPARE(page->led_config()->speed_slider()->value(), 7);
    // The label moves with the value: for 7 it sits at x = 7 × 40 − 39 = 241, y = 38.
    QCOMPARE(page->led_config()->speed_slider()->value_label()->pos(), QPoint(7 * 40 - 39, 38));
}

void Zy5LightingTest::a_picked_colour_reaches_a_new_page()
{
    LightingFixture mouse;
    Rgb picked;
    {
        const auto page = mouse.enter_page();
        color_picker_Square *square = page->led_config()->color_square();
        // The hue is set before the click, so the click at this point picks a colour that depends
        // on that hue.
        square->hue_slider()->setValue(120);
        QTest::mouseClick(square, Qt::LeftButton, {}, QPoint(96, 59));
        picked = rgb(square->color());
        QCOMPARE(device_colour(*mouse.state), picked);
        QCOMPARE(page->led_config()->green_edit()->text(), QString::number(picked[1]));
        // The hex edit shows QColor::name() without its leading '#' and in upper case, for example
        // "#12ab34" becomes "12AB34".
        QCOMPARE(page->led_config()->hex_edit()->text(), square->color().name().mid(1).toUpper());
    }
    // This ensures the pick really changed the colour, so a passing round trip is not just the
    // fixture's starting colour being read back.
    QVERIFY(picked != (Rgb{10, 20, 30}));
    const auto page = mouse.enter_page();
    QCOMPARE(rgb(page->led_config()->color_square()->color()), picked);
    QCOMPARE(page->led_config()->red_edit()->text(), QString::number(picked[0]));
}

void Zy5LightingTest::a_chosen_preset_keeps_picked_colours_across_pages()
{
    LightingFixture mouse;
    Rgb picked;
    {
        const auto page = mouse.enter_page();
        ZY5_Led_Config &led = *page->led_config();
        QTest::mouseClick(led.preset(3), Qt::LeftButton);
        // Choosing preset 3 sends its default colour and fills in the component edits at once.
        QCOMPARE(device_colour(*mouse.state), (Rgb{255, 255, 0}));
        QCOMPARE(led.red_edit()->text(), QString("255"));

        // Once a preset is chosen, picking in the square overwrites that preset, both on its
        // button and in the file.
        QTest::mouseClick(led.color_square(), Qt::LeftButton, {}, QPoint(150, 30));
        picked = rgb(led.color_square()->color());
        QCOMPARE(rgb(led.preset(3)->color()), picked);
        QCOMPARE(stored_preset(3), picked);
        QCOMPARE(device_colour(*mouse.state), picked);
        // Preset 2 was never touched but already holds its default in the file, so the store was
        // filled in when the page was built.
        QCOMPARE(stored_preset(2), (Rgb{255, 135, 0}));
    }
    const auto page = mouse.enter_page();
    QCOMPARE(rgb(page->led_config()->preset(3)->color()), picked);
    // A new page shows the edited preset 3 but starts with no preset chosen.
    QCOMPARE(page->led_config()->preset_group()->checkedId(), -1);
}

void Zy5LightingTest::restoring_presets_chooses_none()
{
    LightingFixture mouse;
    const auto page = mouse.enter_page();
    ZY5_Led_Config &led = *page->led_config();
    QTest::mouseClick(led.preset(5), Qt::LeftButton);
    QTest::mouseClick(led.color_square(), Qt::LeftButton, {}, QPoint(20, 100));
    const Rgb sent = device_colour(*mouse.state);
    const int written = Zy5Fixture::reports_written();

    QTest::mouseClick(led.restore_presets_button(), Qt::LeftButton);
    // Restoring the presets sends nothing to the mouse and leaves no preset chosen, so the colour
    // the mouse shows is not changed.
    QCOMPARE(Zy5Fixture::reports_written(), written);
    QCOMPARE(led.preset_group()->checkedId(), -1);
    for (int n = 1; n <= ZY5_Led_Config::kPresets; ++n) {
        QCOMPARE(rgb(led.preset(n)->color()), rgb(ZY5_Led_Config::default_preset(n)));
        QCOMPARE(stored_preset(n), rgb(ZY5_Led_Config::default_preset(n)));
    }
    // The square keeps the colour that was last sent; only the preset buttons return to their
    // defaults.
    QCOMPARE(rgb(led.color_square()->color()), sent);

    QTest::mouseClick(led.color_square(), Qt::LeftButton, {}, QPoint(100, 10));
    // Since restoring unchose preset 5, this later pick is not stored in it, and it keeps its
    // default 0, 0, 255.
    QCOMPARE(stored_preset(5), (Rgb{0, 0, 255}));
}

void Zy5LightingTest::saved_presets_are_read_and_repaired_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<Rgb>("shown");
    QTest::addColumn<Rgb>("stored");
    QTest::newRow("complete") << QStringList{"Red", "Green", "Blue"} << QStringList{"1", "2", "3"} << Rgb{1, 2, 3}
                              << Rgb{1, 2, 3};
    // If any of the three keys is missing, the preset is replaced by its default (255, 135, 0 for
    // preset 2), both on screen and in the file.
    QTest::newRow("red only") << QStringList{"Red"} << QStringList{"9"} << Rgb{255, 135, 0} << Rgb{255, 135, 0};
    QTest::newRow("no blue") << QStringList{"Red", "Green"} << QStringList{"9", "9"} << Rgb{255, 135, 0}
                             << Rgb{255, 135, 0};
    QTest::newRow("absent") << QStringList{} << QStringList{} << Rgb{255, 135, 0} << Rgb{255, 135, 0};
    // Out-of-range or unreadable values are shown as 0 for the bad component but stay in the file
    // as they were. For example, "x" is read back as 0 and "-4" stays −4.
    QTest::newRow("one above 255") << QStringList{"Red", "Green", "Blue"} << QStringList{"7", "256", "8"}
                                   << Rgb{0, 0, 0} << Rgb{7, 256, 8};
    QTest::newRow("not numbers") << QStringList{"Red", "Green", "Blue"} << QStringList{"x", "-4", "12"}
                                 << Rgb{0, 0, 12} << Rgb{0, -4, 12};
}

// Preset 2 as the file holds it; the others are absent and repaired.
void Zy5LightingTest::saved_presets_are_read_and_repaired()
{
    QFETCH(QStringList, keys);
    QFETCH(QStringList, values);
    QFETCH(Rgb, shown);
    QFETCH(Rgb, stored);
    // Writes only preset 2's given keys before the page exists, so the page reads this file when
    // it is built.
    for (int i = 0; i < keys.size(); ++i)
        user_color_settings().setValue("COLOR2/" + keys[i], values[i]);
    LightingFixture mouse;
    const auto page = mouse.enter_page();
    ZY5_Led_Config &led = *page->led_config();
    QCOMPARE(rgb(led.preset(2)->color()), shown);
    QCOMPARE(stored_preset(2), stored);
    // Preset 6 had no keys at all and is repaired to its default 255, 0, 255.
    QCOMPARE(stored_preset(6), (Rgb{255, 0, 255}));

    // Choosing it shows, sends and stores back what it shows, never a colour its stored
    // values do not make.
    QTest::mouseClick(led.preset(2), Qt::LeftButton);
    QCOMPARE(device_colour(*mouse.state), shown);
    QCOMPARE(edited_colour(led), shown);
    QCOMPARE(stored_preset(2), shown);
}

void Zy5LightingTest::each_typed_change_is_sent_data()
{
    QTest::addColumn<int>("edit");  // 0 red, 1 green, 2 blue, 3 hex
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("keys");  // "\b" is Backspace
    QTest::addColumn<QString>("shown");
    QTest::addColumn<Rgb>("sent");
    QTest::addColumn<int>("reports");
    QTest::newRow("red 200") << 0 << "20" << "0" << "200" << Rgb{200, 20, 30} << 1;
    // Each Backspace is one change and sends one report: "20" becomes "2" and then empty, and the
    // empty edit shows "0".
    QTest::newRow("green cleared") << 1 << "20" << "\b\b" << "0" << Rgb{10, 0, 30} << 2;
    // Typing "0" after "30" would give 300; the edit then shows "0", and black is sent in one
    // report.
    QTest::newRow("red 300 is no colour") << 0 << "30" << "0" << "0" << Rgb{0, 0, 0} << 1;
    // A rejected keystroke changes neither the text nor the mouse, and sends no report.
    QTest::newRow("red letter") << 0 << "10" << "a" << "10" << Rgb{10, 20, 30} << 0;
    // Three hex digits are expanded digit by digit, so ABC becomes AA, BB, CC.
    QTest::newRow("hex ABC, short form") << 3 << "AB" << "c" << "ABC" << Rgb{0xAA, 0xBB, 0xCC} << 1;
    QTest::newRow("hex six digits") << 3 << "12AB3" << "f" << "12AB3F" << Rgb{0x12, 0xAB, 0x3F} << 1;
    // Hex lengths other than three or six, including an empty edit, send black.
    QTest::newRow("hex one digit") << 3 << "" << "f" << "F" << Rgb{0, 0, 0} << 1;
    QTest::newRow("hex two digits") << 3 << "F" << "e" << "FE" << Rgb{0, 0, 0} << 1;
    QTest::newRow("hex four digits") << 3 << "ABC" << "d" << "ABCD" << Rgb{0, 0, 0} << 1;
    QTest::newRow("hex five digits") << 3 << "ABCD" << "e" << "ABCDE" << Rgb{0, 0, 0} << 1;
    QTest::newRow("hex cleared") << 3 << "A" << "\b" << "" << Rgb{0, 0, 0} << 1;
    // A seventh digit or a non-hex letter is refused, so the colour stays 10, 20, 30 and nothing
    // is sent.
    QTest::newRow("hex seventh digit") << 3 << "ABCDEF" << "1" << "ABCDEF" << Rgb{10, 20, 30} << 0;
    QTest::newRow("hex not hex") << 3 << "AB" << "g" << "AB" << Rgb{10, 20, 30} << 0;
}

// One report per change the validators let through, showing the values sent at once.
void Zy5LightingTest::each_typed_change_is_sent()
{
    QFETCH(int, edit);
    QFETCH(QString, before);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(Rgb, sent);
    QFETCH(int, reports);
    LightingFixture mouse;
    const auto page = mouse.enter_page();
    ZY5_Led_Config &led = *page->led_config();
    QLineEdit *edits[] = {led.red_edit(), led.green_edit(), led.blue_edit(), led.hex_edit()};
    // The starting text is set before the report count is taken, so anything that setText sends is
    // not counted against the row.
    edits[edit]->setText(before);
    const int written = Zy5Fixture::reports_written();
    // A "\b" in the keys column is pressed as Backspace; every other character is typed as it is.
    for (const QChar key : keys) {
        if (key == '\b')
            QTest::keyClick(edits[edit], Qt::Key_Backspace);
        else
            QTest::keyClicks(edits[edit], key);
    }
    QCOMPARE(edits[edit]->text(), shown);
    QCOMPARE(Zy5Fixture::reports_written() - written, reports);
    QCOMPARE(device_colour(*mouse.state), sent);
    // All three component edits must agree with what was sent, including after a hex entry.
    QCOMPARE(edited_colour(led), sent);
    QCOMPARE(Zy5Fixture::rejections(), 0);
}

// With a preset chosen, a typed component is stored in it; a typed hex colour is sent but
// not stored.
void Zy5LightingTest::typed_components_reach_the_chosen_preset_hex_codes_do_not()
{
    LightingFixture mouse;
    const auto page = mouse.enter_page();
    ZY5_Led_Config &led = *page->led_config();
    // Preset 1 defaults to 255, 0, 0, so typing a blue of 9 gives 255, 0, 9.
    QTest::mouseClick(led.preset(1), Qt::LeftButton);
    retype(led.blue_edit(), "9");
    QCOMPARE(stored_preset(1), (Rgb{255, 0, 9}));
    QCOMPARE(device_colour(*mouse.state), (Rgb{255, 0, 9}));
    // Six hex digits send green, but preset 1 keeps the component-typed colour in the file and on
    // its button.
    retype(led.hex_edit(), "00FF00");
    QCOMPARE(device_colour(*mouse.state), (Rgb{0, 255, 0}));
    QCOMPARE(stored_preset(1), (Rgb{255, 0, 9}));
    QCOMPARE(rgb(led.preset(1)->color()), (Rgb{255, 0, 9}));
}

QTEST_MAIN(Zy5LightingTest)
#include "tst_zy5_lighting.moc"
