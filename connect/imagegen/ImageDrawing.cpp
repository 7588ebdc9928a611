/*
 * Draws named pictures (icons, device outlines, panel backgrounds) into a QImage with QPainter.
 * draw_image looks a name up in one static table of drawing functions, clears the image to
 * transparent, turns on antialiasing and calls the function with the image's whole rectangle and a
 * colour. Every table entry takes a painter, an area and a colour and sets its own pen and brush.
 * square_in and pen_of make shapes and strokes scale with the area. tile and tab wrap another
 * drawing and hand it a smaller area.
 */
#include "ImageDrawing.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <functional>

namespace {

using Drawing = std::function<void(QPainter &, const QRectF &, const QColor &)>;

// The stroke is a tenth of the area's shorter side but at least 1.5: a 40x24 area gives 2.4, and a
// 10x10 area gives 1.5 rather than 1.0.
QPen pen_of(const QColor &colour, const QRectF &area)
{
    return QPen(colour, qMax(1.5, qMin(area.width(), area.height()) / 10.0), Qt::SolidLine, Qt::RoundCap,
                Qt::RoundJoin);
}

// The side is the shorter side times fraction, and the square is centred on the area: a 100x60
// area at the origin with 0.7 gives a 42x42 square centred at (50, 30).
QRectF square_in(const QRectF &area, qreal fraction)
{
    const qreal side = qMin(area.width(), area.height()) * fraction;
    QRectF square(0, 0, side, side);
    square.moveCenter(area.center());
    return square;
}

// The tip sits on one edge of the 0.7 square at its vertical middle, and the arms start 30% in
// from the other edge. For a box spanning x 0..42 with right set, the arms start at x 12.6 and
// meet at x 42.
void chevron(QPainter &p, const QRectF &a, const QColor &c, bool right)
{
    const QRectF box = square_in(a, 0.7);
    const qreal tip = right ? box.right() : box.left();
    const qreal back = right ? box.left() + box.width() * 0.3 : box.right() - box.width() * 0.3;
    p.setPen(pen_of(c, box));
    p.drawPolyline(QPolygonF({QPointF(back, box.top()), QPointF(tip, box.center().y()), QPointF(back, box.bottom())}));
}

// The shaft runs down the box's centre line. The head lies on the bottom edge when down is set and
// on the top edge otherwise, and the wings run from both sides of the box at its vertical middle.
void arrow(QPainter &p, const QRectF &a, const QColor &c, bool down)
{
    const QRectF box = square_in(a, 0.7);
    p.setPen(pen_of(c, box));
    p.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()));
    const qreal head = down ? box.bottom() : box.top();
    const qreal wing = down ? box.center().y() : box.center().y();
    p.drawPolyline(QPolygonF({QPointF(box.left(), wing), QPointF(box.center().x(), head), QPointF(box.right(), wing)}));
}

// The area less an outline's width and an antialiased pixel all round, so that outlines
// drawn on a shape fitted into it stay inside the image.
QRectF room_for_outline(const QRectF &a, qreal outline)
{
    // Shrinks every side by outline + 1: an outline of 2 turns a 100-wide area into one 94 wide.
    const qreal margin = outline + 1;
    return a.adjusted(margin, margin, -margin, -margin);
}

void mouse_body(QPainter &p, const QRectF &a, const QColor &c)
{
    // The outline is a sixtieth of the largest 0.62-wide body the area allows, and at least 1: a
    // 62x100 area gives about 1.03.
    const qreal outline = qMax(1.0, qMin(a.width(), a.height() * 0.62) / 60);
    const QRectF room = room_for_outline(a, outline);
    // This is the largest rectangle with a width-to-height ratio of 0.62 that fits the room. A
    // room of about 57.9x95.9 gives a body of about 57.9x93.4.
    QRectF body(0, 0, qMin(room.width(), room.height() * 0.62), qMin(room.height(), room.width() / 0.62));
    body.moveCenter(room.center());
    p.setPen(QPen(c.lighter(140), outline));
    p.setBrush(c.darker(250));
    // A corner radius of 0.48 of the width makes the top and bottom almost fully round.
    p.drawRoundedRect(body, body.width() * 0.48, body.width() * 0.48);
    // The centre line and the cross line at 38% of the height mark off the two main buttons.
    p.drawLine(QPointF(body.center().x(), body.top()), QPointF(body.center().x(), body.top() + body.height() * 0.38));
    p.drawLine(QPointF(body.left(), body.top() + body.height() * 0.38),
               QPointF(body.right(), body.top() + body.height() * 0.38));
    // The wheel is filled in the plain colour: 10% of the width wide, 16% of the height tall,
    // starting 10% below the top.
    p.setBrush(c);
    p.drawRoundedRect(QRectF(body.center().x() - body.width() * 0.05, body.top() + body.height() * 0.1,
                             body.width() * 0.1, body.height() * 0.16),
                      body.width() * 0.05, body.width() * 0.05);
}

// The ZY5 as the button page shows it: its top view at (7, 9) and its side view at (390, 9),
// each image the size of its label. The buttons lie under the page's markers, whose centres
// are, in the top image, (364, 216) left, (390, 210) wheel, (416, 216) right and (390, 278),
// (390, 308) the DPI buttons; in the side image (407, 278) the aim button and (435, 304),
// (441, 352) the thumb buttons. The drawing scales with the image.
constexpr qreal kZy5TopWidth = 665, kZy5TopHeight = 648;
constexpr qreal kZy5SideWidth = 692, kZy5SideHeight = 648;

void zy5_button(QPainter &p, const QColor &c, const QRectF &r)
{
    // The corner radius is half the shorter side, so a 22x64 rectangle becomes a pill and a 24x24
    // square becomes a circle.
    p.setPen(QPen(c.lighter(140), 2));
    p.setBrush(c);
    p.drawRoundedRect(r, qMin(r.width(), r.height()) / 2, qMin(r.width(), r.height()) / 2);
}

void zy5_top(QPainter &p, const QRectF &a, const QColor &c)
{
    // All later numbers are in label coordinates. An image of 332.5x324 scales both axes by 0.5,
    // so the wheel marker (390, 210) lands at (195, 105).
    p.scale(a.width() / kZy5TopWidth, a.height() / kZy5TopHeight);
    // The body spans x 280..500, which centres it on x 390 where the wheel and DPI markers lie.
    const QRectF body(280, 100, 220, 390);
    const qreal split = 340;  // where the two main buttons end
    p.setPen(QPen(c.lighter(140), 4));
    p.setBrush(c.darker(250));
    p.drawRoundedRect(body, 105, 105);
    p.setPen(QPen(c.lighter(140), 3));
    p.drawLine(QPointF(body.left(), split), QPointF(body.right(), split));
    p.setBrush(c.darker(190));  // the main buttons, a channel for the wheel between them
    for (const qreal side : {-1.0, 1.0}) {
        QPainterPath button;
        // For side -1 the inner edge is 376 and the outer edge 288; for +1 they are 404 and 492.
        // This leaves a 28-wide channel centred on 390 for the wheel.
        const qreal inner = 390 + side * 14, outer = 390 + side * 102;
        button.moveTo(inner, 112);
        // Each button curves from the channel's top out to its outer edge at y 200. It then runs
        // straight down to 6 above the split line.
        button.cubicTo(QPointF(inner + side * 40, 104), QPointF(outer, 130), QPointF(outer, 200));
        button.lineTo(outer, split - 6);
        button.lineTo(inner, split - 6);
        button.closeSubpath();
        p.drawPath(button);
    }
    // These rectangles centre on the markers: the wheel on (390, 210) and the DPI buttons on (390,
    // 278) and (390, 308).
    zy5_button(p, c, QRectF(379, 178, 22, 64));  // wheel
    zy5_button(p, c, QRectF(377, 266, 26, 24));  // DPI up
    zy5_button(p, c, QRectF(377, 296, 26, 24));  // DPI down
}

void zy5_side(QPainter &p, const QRectF &a, const QColor &c)
{
    // This uses the same scaling as the top view, but against the side label's 692x648.
    p.scale(a.width() / kZy5SideWidth, a.height() / kZy5SideHeight);
    QPainterPath shell;
    shell.moveTo(150, 420);
    // The two curves meet near (400, 195) at the top of the shell. closeSubpath then joins (600,
    // 420) back to (150, 420) along the bottom.
    shell.cubicTo(QPointF(120, 300), QPointF(250, 190), QPointF(400, 195));
    shell.cubicTo(QPointF(540, 200), QPointF(620, 300), QPointF(600, 420));
    shell.closeSubpath();
    p.setPen(QPen(c.lighter(140), 4));
    p.setBrush(c.darker(250));
    p.drawPath(shell);
    p.drawLine(QPointF(170, 390), QPointF(585, 390));  // the sole
    // These rectangles centre on (407, 278), (435, 304) and (441, 352), the aim and thumb markers.
    zy5_button(p, c, QRectF(395, 266, 24, 24));        // aim
    zy5_button(p, c, QRectF(411, 292, 48, 24));        // thumb, front
    zy5_button(p, c, QRectF(417, 340, 48, 24));        // thumb, back
}

void keyboard_body(QPainter &p, const QRectF &a, const QColor &c)
{
    // The outline is a fiftieth of the height of the largest 2.8:1 body, and at least 1: a 280x100
    // area gives 2.
    const qreal outline = qMax(1.0, qMin(a.height(), a.width() / 2.8) / 50);
    const QRectF room = room_for_outline(a, outline);
    // This is the largest 2.8:1 rectangle in the room. A 274x94 room gives a body of about
    // 263.2x94.
    QRectF body(0, 0, qMin(room.width(), room.height() * 2.8), qMin(room.height(), room.width() / 2.8));
    body.moveCenter(room.center());
    p.setPen(QPen(c.lighter(140), outline));
    p.setBrush(c.darker(250));
    p.drawRoundedRect(body, body.height() * 0.08, body.height() * 0.08);
    const int columns = 12;
    const int rows = 4;
    // Dividing by columns + 2 leaves one key's width free on each side of the 12 columns: a body
    // 263.2 wide gives keys 18.8 wide.
    const qreal key = body.width() / (columns + 2);
    p.setBrush(c.darker(150));
    // The rows start at 12%, 32%, 52% and 72% of the height and are each 15% tall, so the last
    // ends at 87%. Each key fills 80% of its cell, leaving 10% on either side.
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            p.drawRect(QRectF(body.left() + key * (column + 1) + key * 0.1, body.top() + body.height() * 0.12
                                  + row * body.height() * 0.2, key * 0.8, body.height() * 0.15));
}

void tile(QPainter &p, const QRectF &a, const QColor &c, const Drawing &inner)
{
    // This 6-pixel inset keeps the 2-pixel frame inside the image. A faint white fill (alpha 12)
    // lightens whatever lies beneath.
    const QRectF box = a.adjusted(6, 6, -6, -6);
    p.setPen(QPen(c, 2));
    p.setBrush(QColor(255, 255, 255, 12));
    p.drawRoundedRect(box, 10, 10);
    // The inner drawing gets the middle half of the width and 60% of the height. An 88x88 box
    // gives an area of 44x52.8.
    inner(p, box.adjusted(box.width() * 0.25, box.height() * 0.2, -box.width() * 0.25, -box.height() * 0.2), c);
}

void tab(QPainter &p, const QRectF &a, const QColor &c, const Drawing &inner)
{
    // The wrapped drawing gets a centred square 0.6 of the area's shorter side; there is no frame.
    inner(p, square_in(a, 0.6), c);
}

void buttons_glyph(QPainter &p, const QRectF &a, const QColor &c)
{
    p.setPen(pen_of(c, a));
    p.setBrush(Qt::NoBrush);
    // The outline is 60% of the width wide and as tall as the area. The line from its top to its
    // middle splits it into two buttons.
    p.drawRoundedRect(a.adjusted(a.width() * 0.2, 0, -a.width() * 0.2, 0), a.width() * 0.3, a.width() * 0.3);
    p.drawLine(QPointF(a.center().x(), a.top()), QPointF(a.center().x(), a.center().y()));
}

void gear(QPainter &p, const QRectF &a, const QColor &c)
{
    const QRectF box = square_in(a, 0.8);
    p.setPen(pen_of(c, box));
    p.setBrush(Qt::NoBrush);
    // The ring's radius is 0.275 of the box width, so spokes running from 0.3 to 0.5 start just
    // outside the ring and reach the box edge.
    p.drawEllipse(square_in(box, 0.55));
    for (int i = 0; i < 8; ++i) {
        // Eight steps of 45 degrees place a spoke every eighth of a turn.
        const qreal angle = i * M_PI / 4;
        const QPointF from = box.center() + QPointF(qCos(angle), qSin(angle)) * box.width() * 0.3;
        const QPointF to = box.center() + QPointF(qCos(angle), qSin(angle)) * box.width() * 0.5;
        p.drawLine(from, to);
    }
}

const QHash<QString, Drawing> &drawings()
{
    // The table is a function-local static, built on the first call and shared after that. Its
    // keys are the only names draw_image accepts, matched exactly, letter case included.
    static const QHash<QString, Drawing> table = {
        {"backdrop", [](QPainter &p, const QRectF &a, const QColor &c) {
             // The gradient runs from lighter(130) at the top to the plain colour at the bottom.
             QLinearGradient gradient(a.topLeft(), a.bottomLeft());
             gradient.setColorAt(0, c.lighter(130));
             gradient.setColorAt(1, c);
             p.setPen(QPen(QColor(255, 255, 255, 30), 1));
             p.setBrush(gradient);
             // The half-pixel inset puts the 1-pixel border on pixel centres.
             p.drawRoundedRect(a.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
         }},
        {"wordmark", [](QPainter &p, const QRectF &a, const QColor &c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             // The circle is as wide as the area is tall. The bar starts 0.3 heights after the
             // circle and is 40% of the height. A 100x20 area gives a bar spanning x 26..100 and y
             // 6..14.
             p.drawEllipse(QRectF(a.left(), a.top(), a.height(), a.height()));
             p.drawRoundedRect(QRectF(a.left() + a.height() * 1.3, a.center().y() - a.height() * 0.2,
                                      a.width() - a.height() * 1.3, a.height() * 0.4), 2, 2);
         }},
        {"emblem", [](QPainter &p, const QRectF &a, const QColor &c) {
             const QRectF box = square_in(a, 0.9);
             p.setPen(QPen(c, box.width() / 10));
             p.setBrush(Qt::NoBrush);
             // The pen is a tenth of the box, and the ellipse is inset by half of that. This keeps
             // the ring's outer edge inside the box.
             p.drawEllipse(box.adjusted(box.width() / 20, box.width() / 20, -box.width() / 20, -box.width() / 20));
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawEllipse(square_in(box, 0.4));
         }},
        {"strip", [](QPainter &p, const QRectF &a, const QColor &c) {
             p.fillRect(a, c);
             // A 1-pixel translucent white line along the top edge acts as a highlight.
             p.fillRect(QRectF(a.left(), a.top(), a.width(), 1), QColor(255, 255, 255, 28));
         }},
        {"bubble", [](QPainter &p, const QRectF &a, const QColor &c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             // The bottom 4 pixels are left for the pointer: a triangle 8 wide and 4 tall, centred
             // below the bubble.
             p.drawRoundedRect(a.adjusted(0, 0, 0, -4), 3, 3);
             p.drawPolygon(QPolygonF({QPointF(a.center().x() - 4, a.bottom() - 4), QPointF(a.center().x() + 4, a.bottom() - 4),
                                      QPointF(a.center().x(), a.bottom())}));
         }},
        {"dot", [](QPainter &p, const QRectF &a, const QColor &c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawEllipse(a);
         }},
        {"chevron_left", [](QPainter &p, const QRectF &a, const QColor &c) { chevron(p, a, c, false); }},
        {"chevron_right", [](QPainter &p, const QRectF &a, const QColor &c) { chevron(p, a, c, true); }},
        {"arrow_down", [](QPainter &p, const QRectF &a, const QColor &c) { arrow(p, a, c, true); }},
        {"arrow_up", [](QPainter &p, const QRectF &a, const QColor &c) { arrow(p, a, c, false); }},
        {"minus", [](QPainter &p, const QRectF &a, const QColor &c) {
             const QRectF box = square_in(a, 0.6);
             p.setPen(pen_of(c, box));
             p.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
         }},
        {"cross", [](QPainter &p, const QRectF &a, const QColor &c) {
             const QRectF box = square_in(a, 0.6);
             p.setPen(pen_of(c, box));
             p.drawLine(box.topLeft(), box.bottomRight());
             p.drawLine(box.topRight(), box.bottomLeft());
         }},
        {"gear", gear},
        {"plus_tile", [](QPainter &p, const QRectF &a, const QColor &c) {
             tile(p, a, c, [](QPainter &q, const QRectF &b, const QColor &colour) {
                 const QRectF box = square_in(b, 0.6);
                 // This stroke is a fixed 4 pixels and does not scale with the area like pen_of.
                 q.setPen(QPen(colour, 4, Qt::SolidLine, Qt::RoundCap));
                 q.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()));
                 q.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
             });
         }},
        {"mouse_tile", [](QPainter &p, const QRectF &a, const QColor &c) { tile(p, a, c, mouse_body); }},
        {"keyboard_tile", [](QPainter &p, const QRectF &a, const QColor &c) { tile(p, a, c, keyboard_body); }},
        {"mouse", mouse_body},
        {"zy5_top", zy5_top},
        {"zy5_side", zy5_side},
        {"keyboard", keyboard_body},
        {"ring", [](QPainter &p, const QRectF &a, const QColor &c) {
             // The 1.5 stroke is fixed whatever the area's size; the other ring, wave, target,
             // loop and clock entries use it too.
             p.setPen(QPen(c, 1.5));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(square_in(a, 0.8));
         }},
        {"ring_dot", [](QPainter &p, const QRectF &a, const QColor &c) {
             p.setPen(QPen(c, 1.5));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(square_in(a, 0.8));
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             // The dot's diameter is half the ring's.
             p.drawEllipse(square_in(a, 0.4));
         }},
        {"ring_slash", [](QPainter &p, const QRectF &a, const QColor &c) {
             const QRectF box = square_in(a, 0.8);
             p.setPen(QPen(c, 1.5));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(box);
             // The slash joins corners of the ring's bounding square, so its ends reach past the
             // circle.
             p.drawLine(box.topRight(), box.bottomLeft());
         }},
        {"tab_buttons", [](QPainter &p, const QRectF &a, const QColor &c) { tab(p, a, c, buttons_glyph); }},
        {"tab_device", [](QPainter &p, const QRectF &a, const QColor &c) { tab(p, a, c, gear); }},
        {"tab_leds", [](QPainter &p, const QRectF &a, const QColor &c) {
             tab(p, a, c, [](QPainter &q, const QRectF &b, const QColor &colour) {
                 q.setPen(Qt::NoPen);
                 q.setBrush(colour);
                 q.drawEllipse(square_in(b, 0.5));
                 q.setPen(pen_of(colour, b));
                 for (int i = 0; i < 8; ++i) {
                     const qreal angle = i * M_PI / 4;
                     // The eight points lie 0.45 of the width from the centre, around a disc of
                     // radius 0.25. pen_of's round cap draws each point as a round dot of the
                     // stroke's width.
                     q.drawPoint(b.center() + QPointF(qCos(angle), qSin(angle)) * b.width() * 0.45);
                 }
             });
         }},
        {"tab_pointer", [](QPainter &p, const QRectF &a, const QColor &c) {
             tab(p, a, c, [](QPainter &q, const QRectF &b, const QColor &colour) {
                 q.setPen(Qt::NoPen);
                 q.setBrush(colour);
                 // The left edge runs the full height, the notch sits at (0.3, 0.7) of the area,
                 // and the tip at the right edge 65% down.
                 q.drawPolygon(QPolygonF({b.topLeft(), QPointF(b.left(), b.bottom()),
                                          QPointF(b.left() + b.width() * 0.3, b.top() + b.height() * 0.7),
                                          QPointF(b.right(), b.top() + b.height() * 0.65)}));
             });
         }},
        {"sun", [](QPainter &p, const QRectF &a, const QColor &c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawEllipse(square_in(a, 0.5));
         }},
        {"wave", [](QPainter &p, const QRectF &a, const QColor &c) {
             QPainterPath path(QPointF(a.left(), a.center().y()));
             // The first half rises through a control at the top and falls through one at the
             // bottom, making an S from the left middle to the centre. The second half repeats
             // this to the right middle.
             path.cubicTo(QPointF(a.left() + a.width() * 0.25, a.top()), QPointF(a.left() + a.width() * 0.25, a.bottom()),
                          a.center());
             path.cubicTo(QPointF(a.right() - a.width() * 0.25, a.top()), QPointF(a.right() - a.width() * 0.25, a.bottom()),
                          QPointF(a.right(), a.center().y()));
             p.setPen(QPen(c, 1.5));
             p.setBrush(Qt::NoBrush);
             p.drawPath(path);
         }},
        {"target", [](QPainter &p, const QRectF &a, const QColor &c) {
             const QRectF box = square_in(a, 0.85);
             p.setPen(QPen(c, 1.5));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(square_in(box, 0.7));
             p.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()));
             p.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
         }},
        {"bolt", [](QPainter &p, const QRectF &a, const QColor &c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             // The points are fractions of the area's size measured from the painter's origin.
             // draw_image passes the image rectangle, whose top-left corner is (0, 0).
             p.drawPolygon(QPolygonF({QPointF(a.width() * 0.6, 0), QPointF(a.width() * 0.2, a.height() * 0.55),
                                      QPointF(a.width() * 0.5, a.height() * 0.55), QPointF(a.width() * 0.35, a.height()),
                                      QPointF(a.width() * 0.8, a.height() * 0.4), QPointF(a.width() * 0.5, a.height() * 0.4)}));
         }},
        {"loop", [](QPainter &p, const QRectF &a, const QColor &c) {
             p.setPen(QPen(c, 1.5));
             p.setBrush(Qt::NoBrush);
             // Qt angles are in sixteenths of a degree, counted anticlockwise from 3 o'clock. The
             // arc runs from 30 to 330 degrees, leaving a 60-degree gap centred on 3 o'clock.
             p.drawArc(square_in(a, 0.75), 30 * 16, 300 * 16);
         }},
        {"clock", [](QPainter &p, const QRectF &a, const QColor &c) {
             const QRectF box = square_in(a, 0.8);
             p.setPen(QPen(c, 1.5));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(box);
             // The hands run from 3 pixels below the top to the centre, then out to 3 pixels short
             // of the right edge: they point to 12 and 3.
             p.drawPolyline(QPolygonF({QPointF(box.center().x(), box.top() + 3), box.center(),
                                       QPointF(box.right() - 3, box.center().y())}));
         }},
        {"swap", [](QPainter &p, const QRectF &a, const QColor &c) {
             // Each chevron fills one half of the area, the left one pointing left and the right
             // one pointing right.
             chevron(p, QRectF(a.left(), a.top(), a.width() / 2, a.height()), c, false);
             chevron(p, QRectF(a.center().x(), a.top(), a.width() / 2, a.height()), c, true);
         }},
        {"ticks", [](QPainter &p, const QRectF &a, const QColor &c) {
             p.setPen(QPen(c, 1));
             for (int i = 0; i <= 10; ++i) {
                 // There are eleven ticks, from left + 0.5 to right - 0.5, so the 1-pixel lines
                 // fall on pixel centres; a width of 101 spaces them 10 apart. Ticks 0, 5 and 10
                 // run the full height, the others half.
                 const qreal x = a.left() + 0.5 + (a.width() - 1) * i / 10;
                 p.drawLine(QPointF(x, a.top()), QPointF(x, i % 5 == 0 ? a.bottom() : a.center().y()));
             }
         }},
        {"warning", [](QPainter &p, const QRectF &a, const QColor &c) {
             const QRectF box = square_in(a, 0.9);
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawPolygon(QPolygonF({QPointF(box.center().x(), box.top()), box.bottomRight(), box.bottomLeft()}));
             p.setBrush(QColor(40, 40, 40));
             // The dark bar, 4 pixels wide, runs from 35% to 70% of the triangle's height. The
             // 4-pixel dot below it starts 20% above the bottom.
             p.drawRect(QRectF(box.center().x() - 2, box.top() + box.height() * 0.35, 4, box.height() * 0.35));
             p.drawEllipse(QRectF(box.center().x() - 2, box.bottom() - box.height() * 0.2, 4, 4));
         }},
    };
    return table;
}

} // namespace

bool draw_image(const QString &drawing, const QColor &colour, QImage *image)
{
    // An unknown name returns false before the image is touched, so it keeps its old contents.
    const auto it = drawings().find(drawing);
    if (it == drawings().end())
        return false;
    // Clearing first removes anything drawn before, so pixels a drawing leaves uncovered end up
    // transparent.
    image->fill(Qt::transparent);
    QPainter painter(image);
    // The painter ends when it goes out of scope on return, so the image is finished once
    // draw_image returns.
    painter.setRenderHint(QPainter::Antialiasing);
    (*it)(painter, QRectF(image->rect()), colour);
    return true;
}
