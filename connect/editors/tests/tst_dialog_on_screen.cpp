// The assignment dialog as its window shows it: a pop-up with a translucent body, where a
// control painted again must not stand on the body painted twice.
#include "FakeKeyboardHook.h"
#include "editors/btn_Dialog.h"
#include "editors/micro_Widget.h"

#include <QBackingStore>
#include <QGraphicsOpacityEffect>
#include <QPushButton>
#include <QtTest>

class DialogOnScreenTest : public QObject
{
    Q_OBJECT
private slots:
    void the_macro_tab_lies_on_one_body();
};

// The macro tab chosen and the recording started after the fade-in: the parts painted again
// stand on the body painted once.
void DialogOnScreenTest::the_macro_tab_lies_on_one_body()
{
    FakeHooks hooks;
    btn_Dialog dialog;
    dialog.show();
    auto *opacity = qobject_cast<QGraphicsOpacityEffect *>(dialog.graphicsEffect());
    QVERIFY(opacity);
    QTRY_COMPARE(opacity->opacity(), 1.0);
    QTest::qWait(200);  // the last frame of the fade painted
    dialog.macro_tab->click();
    dialog.recorder->record_button()->click();
    QTest::qWait(100);

    QPaintDevice *device = dialog.backingStore()->paintDevice();
    QCOMPARE(device->devType(), int(QInternal::Image));
    const QImage &window = *static_cast<QImage *>(device);
    const QRgb body = window.pixel(10, 150);  // left of the recorder
    // Below the list and between the tabs the body shows as it does left of everything.
    for (const QPoint at : {QPoint(100, 262), QPoint(60, 280), QPoint(116, 300), QPoint(319, 300),
                            QPoint(250, 200)}) {
        QVERIFY2(window.pixel(at) == body, qPrintable(QString("%1,%2: %3, the body %4").arg(at.x()).arg(at.y())
                                                         .arg(window.pixel(at), 8, 16).arg(body, 8, 16)));
    }
}

QTEST_MAIN(DialogOnScreenTest)
#include "tst_dialog_on_screen.moc"
