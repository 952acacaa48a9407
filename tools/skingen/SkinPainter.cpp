/*
 * Draws the pictures of a skin from short text keys. draw() splits a key at its colons into a kind
 * and up to two arguments. An entry with a frame order is cut into equal cells side by side, and
 * drawFrame paints each one in the state that stateOf reads from the order; other entries are
 * painted once, by kind. The helpers take colours from the state and measure shapes mostly as
 * fractions of their rectangle, so one glyph serves many sizes. drawAnimationFrame stands apart
 * and paints one step of a dot ring. Nothing is kept between calls.
 */
#include "tools/skingen/SkinPainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QtMath>

namespace {

// The palette.
const QColor kBackground(20, 25, 30);
const QColor kPanel(28, 35, 41);
const QColor kBorder(89, 90, 90);
const QColor kSeparator(44, 55, 66);
const QColor kText(192, 193, 194);
const QColor kAccent(38, 132, 214);
const QColor kAmber(232, 160, 32);
const QColor kRed(210, 52, 48);
const QColor kGreen(60, 176, 84);

// Normal is the fallback in stateOf. Open shares its colours with Selected in surface, glyphColor
// and borderColor, but the pane kind in draw() tests for Selected alone.
enum class State { Normal, Hover, Pressed, Disabled, Selected, Open };

// An empty or unknown name gives Normal, so a misspelt state in a key draws the plain picture and
// reports nothing.
State stateOf(const QString& s)
{
    if (s == "hover") return State::Hover;
    if (s == "pressed") return State::Pressed;
    if (s == "disabled") return State::Disabled;
    if (s == "selected") return State::Selected;
    if (s == "open") return State::Open;
    return State::Normal;
}

QColor surface(State s)
{
    switch (s) {
    case State::Hover: return QColor(50, 62, 74);
    case State::Pressed: return QColor(22, 28, 33);
    case State::Disabled: return QColor(33, 36, 39);
    case State::Selected:
    case State::Open: return kAccent;
    default: return QColor(38, 47, 56);
    }
}

// Pressed has no colour of its own and falls to the normal text colour; drawFrame marks it by
// moving the glyph down one pixel.
QColor glyphColor(State s)
{
    switch (s) {
    case State::Hover: return QColor(238, 239, 240);
    case State::Disabled: return QColor(88, 90, 92);
    case State::Selected:
    case State::Open: return QColor(245, 246, 247);
    default: return kText;
    }
}

// Pressed keeps the normal border. For Selected and Open, lighter(130) makes the outline stand out
// from the accent fill that surface gives them.
QColor borderColor(State s)
{
    switch (s) {
    case State::Hover: return QColor(120, 122, 124);
    case State::Disabled: return QColor(58, 60, 62);
    case State::Selected:
    case State::Open: return kAccent.lighter(130);
    default: return kBorder;
    }
}

// A flat surface with a faint vertical shade.
void shadedFill(QPainter& p, const QRectF& r, const QColor& c)
{
    // lighter and darker keep the alpha, so a translucent colour stays translucent; piece relies
    // on this for its 0.7 panels.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, c.lighter(108));
    g.setColorAt(1.0, c.darker(108));
    p.fillRect(r, g);
}

void roundedSurface(QPainter& p, const QRectF& r, State s, qreal radius)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    const QColor c = surface(s);
    g.setColorAt(0.0, c.lighter(108));
    g.setColorAt(1.0, c.darker(108));
    p.setBrush(g);
    p.setPen(QPen(borderColor(s), 1));
    // Half a pixel inward puts the 1-pixel outline on pixel centres: it stays sharp and inside r,
    // where a line on the edge itself would smear over two pixels.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.restore();
}

// Round caps also matter for drawPoint: in badge they turn a single point into a dot as wide as
// the pen.
QPen glyphPen(const QColor& c, qreal w)
{
    QPen pen(c, w);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Draws with the pen already set on the painter and changes its width alone, so the caller sets
// the colour first and restores the pen if it matters. A direction other than up, down or left
// points right.
void chevron(QPainter& p, const QRectF& b, const QString& dir, qreal w)
{
    const QPointF c = b.center();
    // In a 20 x 20 box s is 5.6: a down arrow runs 5.6 to each side of the centre and 2.8 above
    // and below it.
    const qreal s = qMin(b.width(), b.height()) * 0.28;
    QPolygonF poly;
    if (dir == "up")
        poly << QPointF(c.x() - s, c.y() + s / 2) << QPointF(c.x(), c.y() - s / 2) << QPointF(c.x() + s, c.y() + s / 2);
    else if (dir == "down")
        poly << QPointF(c.x() - s, c.y() - s / 2) << QPointF(c.x(), c.y() + s / 2) << QPointF(c.x() + s, c.y() - s / 2);
    else if (dir == "left")
        poly << QPointF(c.x() + s / 2, c.y() - s) << QPointF(c.x() - s / 2, c.y()) << QPointF(c.x() + s / 2, c.y() + s);
    else
        poly << QPointF(c.x() - s / 2, c.y() - s) << QPointF(c.x() + s / 2, c.y()) << QPointF(c.x() - s / 2, c.y() + s);
    QPen pen = p.pen();
    pen.setWidthF(w);
    p.setPen(pen);
    p.drawPolyline(poly);
}

// The angle gives the corner that points outward: 0 is right and, because y grows downward, 90 is
// down. The other corners follow 120 degrees apart.
void triangle(QPainter& p, const QRectF& b, qreal angleDeg, const QColor& c)
{
    const QPointF ctr = b.center();
    const qreal s = qMin(b.width(), b.height()) * 0.32;
    QPolygonF poly;
    for (int i = 0; i < 3; ++i) {
        const qreal a = qDegreesToRadians(angleDeg + i * 120.0);
        poly << ctr + QPointF(qCos(a) * s, qSin(a) * s);
    }
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(poly);
    p.restore();
}

// Body and lens use the caller's pen and brush, so glyph gets an outline; c fills the small dot
// alone. Across, the shape reaches from 0.36 u left of the centre to 0.34 u right of it.
void cameraShape(QPainter& p, const QRectF& b, const QColor& c)
{
    const qreal u = qMin(b.width(), b.height());
    const QRectF body(b.center().x() - u * 0.36, b.center().y() - u * 0.18, u * 0.5, u * 0.36);
    p.drawRoundedRect(body, u * 0.05, u * 0.05);
    QPolygonF lens;
    lens << QPointF(body.right(), body.center().y() - u * 0.06) << QPointF(body.right() + u * 0.2, body.top())
         << QPointF(body.right() + u * 0.2, body.bottom()) << QPointF(body.right(), body.center().y() + u * 0.06);
    p.drawPolygon(lens);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(body.left() + u * 0.12, body.top() + u * 0.1), u * 0.04, u * 0.04);
    p.restore();
}

// Vector glyphs, each centred in b with equal padding.
void glyph(QPainter& p, QRectF b, const QString& name, const QColor& c)
{
    // Takes the largest centred square and trims 18 percent from each side. A 40 x 24 box gives u
    // = 24, a pad of 4.32 and a drawing square of 15.36, which s holds below.
    const qreal u = qMin(b.width(), b.height());
    const qreal pad = u * 0.18;
    b = QRectF(b.center().x() - u / 2 + pad, b.center().y() - u / 2 + pad, u - 2 * pad, u - 2 * pad);
    const qreal w = u >= 28 ? 2.0 : 1.5;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(glyphPen(c, w));
    p.setBrush(Qt::NoBrush);
    const QPointF ctr = b.center();
    const qreal s = b.width();
    if (name == "close") {
        p.drawLine(b.topLeft() + QPointF(s * 0.15, s * 0.15), b.bottomRight() - QPointF(s * 0.15, s * 0.15));
        p.drawLine(b.topRight() + QPointF(-s * 0.15, s * 0.15), b.bottomLeft() + QPointF(s * 0.15, -s * 0.15));
    } else if (name == "add" || name == "minus") {
        p.drawLine(QPointF(b.left() + s * 0.1, ctr.y()), QPointF(b.right() - s * 0.1, ctr.y()));
        if (name == "add")
            p.drawLine(QPointF(ctr.x(), b.top() + s * 0.1), QPointF(ctr.x(), b.bottom() - s * 0.1));
    } else if (name == "check") {
        QPolygonF tick;
        tick << QPointF(b.left() + s * 0.1, ctr.y()) << QPointF(b.left() + s * 0.4, b.bottom() - s * 0.15)
             << QPointF(b.right() - s * 0.05, b.top() + s * 0.15);
        p.drawPolyline(tick);
    } else if (name.startsWith("arrow")) {
        // What follows the word arrow is the direction: two letters give a filled triangle, one
        // letter a chevron. arrowLU turns to 225 degrees, up and left; a single letter that is not
        // L, R or U points down.
        const QString d = name.mid(5);
        if (d.size() == 2) {  // diagonals: LU, RU, LD, RD
            const qreal ang = d == "LU" ? 225 : d == "RU" ? 315 : d == "LD" ? 135 : 45;
            triangle(p, b, ang, c);
        } else {
            chevron(p, b, d == "L" ? "left" : d == "R" ? "right" : d == "U" ? "up" : "down", w);
        }
    } else if (name == "camera") {
        cameraShape(p, b, c);
    } else if (name == "cameraoff") {
        cameraShape(p, b, c);
        p.setPen(glyphPen(kRed, w));
        p.drawLine(b.topLeft(), b.bottomRight());
    } else if (name == "group") {
        QRectF back = b.translated(-s * 0.12, -s * 0.12);
        // The back camera is faded, and the opacity must be set back before the front one is
        // drawn.
        p.setOpacity(0.6);
        cameraShape(p, back, c);
        p.setOpacity(1.0);
        cameraShape(p, b.translated(s * 0.1, s * 0.12), c);
    } else if (name == "ptz") {
        for (int i = 0; i < 4; ++i) {
            const qreal a = i * 90.0;
            QRectF t(ctr.x() - s * 0.2 + qCos(qDegreesToRadians(a)) * s * 0.32,
                     ctr.y() - s * 0.2 + qSin(qDegreesToRadians(a)) * s * 0.32, s * 0.4, s * 0.4);
            triangle(p, t, a, c);
        }
        p.drawEllipse(ctr, s * 0.1, s * 0.1);
    } else if (name == "zoom" || name == "search") {
        p.drawEllipse(QPointF(ctr.x() - s * 0.1, ctr.y() - s * 0.1), s * 0.28, s * 0.28);
        p.drawLine(QPointF(ctr.x() + s * 0.1, ctr.y() + s * 0.1), b.bottomRight() - QPointF(s * 0.05, s * 0.05));
        if (name == "zoom") {
            p.drawLine(QPointF(ctr.x() - s * 0.24, ctr.y() - s * 0.1), QPointF(ctr.x() + s * 0.04, ctr.y() - s * 0.1));
            p.drawLine(QPointF(ctr.x() - s * 0.1, ctr.y() - s * 0.24), QPointF(ctr.x() - s * 0.1, ctr.y() + s * 0.04));
        }
    } else if (name == "snapshot") {
        p.drawRoundedRect(QRectF(b.left(), b.top() + s * 0.22, s, s * 0.62), s * 0.08, s * 0.08);
        p.drawRect(QRectF(ctr.x() - s * 0.16, b.top() + s * 0.08, s * 0.32, s * 0.14));
        p.drawEllipse(QPointF(ctr.x(), ctr.y() + s * 0.06), s * 0.18, s * 0.18);
    } else if (name == "sound" || name == "mute" || name == "talk") {
        QPolygonF spk;
        spk << QPointF(b.left(), ctr.y() - s * 0.15) << QPointF(b.left() + s * 0.22, ctr.y() - s * 0.15)
            << QPointF(b.left() + s * 0.48, b.top() + s * 0.1) << QPointF(b.left() + s * 0.48, b.bottom() - s * 0.1)
            << QPointF(b.left() + s * 0.22, ctr.y() + s * 0.15) << QPointF(b.left(), ctr.y() + s * 0.15);
        if (name == "talk") {
            p.drawRoundedRect(QRectF(ctr.x() - s * 0.14, b.top(), s * 0.28, s * 0.58), s * 0.14, s * 0.14);
            // drawArc counts in sixteenths of a degree, counterclockwise from the right. Starting
            // at 180 and going on for 180 gives the lower half, the cradle under the microphone.
            p.drawArc(QRectF(ctr.x() - s * 0.3, b.top() + s * 0.2, s * 0.6, s * 0.55), 180 * 16, 180 * 16);
            p.drawLine(QPointF(ctr.x(), b.top() + s * 0.75), QPointF(ctr.x(), b.bottom()));
        } else {
            p.drawPolygon(spk);
            if (name == "sound") {
                p.drawArc(QRectF(ctr.x() - s * 0.2, ctr.y() - s * 0.25, s * 0.5, s * 0.5), -50 * 16, 100 * 16);
                p.drawArc(QRectF(ctr.x() - s * 0.35, ctr.y() - s * 0.42, s * 0.84, s * 0.84), -50 * 16, 100 * 16);
            } else {
                p.drawLine(QPointF(ctr.x() + s * 0.12, ctr.y() - s * 0.16), QPointF(b.right(), ctr.y() + s * 0.16));
                p.drawLine(QPointF(ctr.x() + s * 0.12, ctr.y() + s * 0.16), QPointF(b.right(), ctr.y() - s * 0.16));
            }
        }
    } else if (name == "record") {
        // Red whatever c is, so the state of a button does not change this mark.
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawEllipse(ctr, s * 0.34, s * 0.34);
    } else if (name == "play") {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPolygon(QPolygonF() << QPointF(b.left() + s * 0.2, b.top()) << QPointF(b.right() - s * 0.05, ctr.y())
                                  << QPointF(b.left() + s * 0.2, b.bottom()));
    } else if (name == "pause") {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRect(QRectF(b.left() + s * 0.15, b.top(), s * 0.24, s));
        p.drawRect(QRectF(b.right() - s * 0.39, b.top(), s * 0.24, s));
    } else if (name == "stop") {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRect(QRectF(b.left() + s * 0.1, b.top() + s * 0.1, s * 0.8, s * 0.8));
    } else if (name == "step" || name == "cutbegin" || name == "cutend") {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        if (name == "cutbegin") {
            p.drawRect(QRectF(b.left(), b.top(), s * 0.14, s));
            p.drawPolygon(QPolygonF() << QPointF(b.left() + s * 0.3, b.top() + s * 0.15) << QPointF(b.right(), ctr.y())
                                      << QPointF(b.left() + s * 0.3, b.bottom() - s * 0.15));
        } else {
            p.drawPolygon(QPolygonF() << QPointF(b.left(), b.top() + s * 0.1) << QPointF(b.right() - s * 0.3, ctr.y())
                                      << QPointF(b.left(), b.bottom() - s * 0.1));
            p.drawRect(QRectF(b.right() - s * 0.2, b.top(), s * 0.14, s));
        }
    } else if (name == "speed" || name == "slow") {
        // Two triangles, 0.5 s wide and 0.45 s apart, fill the width for speed. The single one of
        // slow is moved by 0.25 s and so sits from 0.25 to 0.75, in the middle.
        const int n = name == "speed" ? 2 : 1;
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        for (int i = 0; i < n; ++i) {
            const qreal x = b.left() + i * s * 0.45 + (n == 1 ? s * 0.25 : 0);
            p.drawPolygon(QPolygonF() << QPointF(x, b.top() + s * 0.15) << QPointF(x + s * 0.5, ctr.y())
                                      << QPointF(x, b.bottom() - s * 0.15));
        }
    } else if (name == "lock") {
        p.drawRoundedRect(QRectF(b.left() + s * 0.1, ctr.y() - s * 0.05, s * 0.8, s * 0.55), s * 0.06, s * 0.06);
        p.drawArc(QRectF(ctr.x() - s * 0.24, b.top(), s * 0.48, s * 0.6), 0, 180 * 16);
        // The legs start at 0.3 s, where the half circle of the bow ends, and reach down to the
        // top edge of the body at 0.45 s.
        p.drawLine(QPointF(ctr.x() - s * 0.24, b.top() + s * 0.3), QPointF(ctr.x() - s * 0.24, ctr.y() - s * 0.05));
        p.drawLine(QPointF(ctr.x() + s * 0.24, b.top() + s * 0.3), QPointF(ctr.x() + s * 0.24, ctr.y() - s * 0.05));
    } else if (name == "user") {
        p.drawEllipse(QPointF(ctr.x(), b.top() + s * 0.25), s * 0.2, s * 0.2);
        p.drawArc(QRectF(b.left() + s * 0.1, ctr.y() + s * 0.05, s * 0.8, s * 0.8), 0, 180 * 16);
    } else if (name == "log" || name == "list") {
        if (name == "log")
            p.drawRect(QRectF(b.left() + s * 0.1, b.top(), s * 0.8, s));
        for (int i = 0; i < 3; ++i) {
            const qreal y = b.top() + s * (0.25 + i * 0.25);
            p.drawLine(QPointF(b.left() + s * 0.25, y), QPointF(b.right() - s * 0.2, y));
        }
    } else if (name == "alarm") {
        QPainterPath bell;
        bell.moveTo(b.left() + s * 0.1, b.bottom() - s * 0.2);
        bell.quadTo(b.left() + s * 0.25, b.bottom() - s * 0.35, b.left() + s * 0.25, ctr.y() - s * 0.05);
        bell.cubicTo(b.left() + s * 0.25, b.top(), b.right() - s * 0.25, b.top(), b.right() - s * 0.25, ctr.y() - s * 0.05);
        bell.quadTo(b.right() - s * 0.25, b.bottom() - s * 0.35, b.right() - s * 0.1, b.bottom() - s * 0.2);
        bell.closeSubpath();
        // The bell ignores c and stays amber, with the short line below it drawn in the same pen.
        p.setPen(glyphPen(kAmber, w));
        p.drawPath(bell);
        p.drawLine(QPointF(ctr.x() - s * 0.1, b.bottom()), QPointF(ctr.x() + s * 0.1, b.bottom()));
    } else if (name == "schedule") {
        p.drawRect(QRectF(b.left(), b.top() + s * 0.1, s, s * 0.9));
        p.drawLine(QPointF(b.left(), b.top() + s * 0.35), QPointF(b.right(), b.top() + s * 0.35));
        for (int i = 1; i < 3; ++i)
            p.drawLine(QPointF(b.left() + s * i / 3.0, b.top() + s * 0.35), QPointF(b.left() + s * i / 3.0, b.bottom()));
    } else if (name == "map") {
        p.drawPolygon(QPolygonF() << b.topLeft() << QPointF(ctr.x() - s * 0.15, b.top() + s * 0.1)
                                  << QPointF(ctr.x() + s * 0.15, b.top()) << b.topRight() << b.bottomRight()
                                  << QPointF(ctr.x() + s * 0.15, b.bottom() - s * 0.1)
                                  << QPointF(ctr.x() - s * 0.15, b.bottom()) << b.bottomLeft());
    } else if (name == "device") {
        p.drawRoundedRect(QRectF(b.left(), ctr.y() - s * 0.25, s, s * 0.5), s * 0.06, s * 0.06);
        p.setPen(Qt::NoPen);
        // The lamp is green in all states. The brush goes back to c afterwards, or the three slots
        // would turn green too.
        p.setBrush(kGreen);
        p.drawEllipse(QPointF(b.right() - s * 0.18, ctr.y()), s * 0.07, s * 0.07);
        p.setBrush(c);
        for (int i = 0; i < 3; ++i)
            p.drawRect(QRectF(b.left() + s * (0.12 + i * 0.16), ctr.y() - s * 0.06, s * 0.08, s * 0.12));
    } else if (name == "area") {
        p.drawPolygon(QPolygonF() << QPointF(ctr.x(), b.top()) << QPointF(b.right(), ctr.y() - s * 0.05)
                                  << QPointF(b.right() - s * 0.12, ctr.y() - s * 0.05)
                                  << QPointF(b.right() - s * 0.12, b.bottom())
                                  << QPointF(b.left() + s * 0.12, b.bottom())
                                  << QPointF(b.left() + s * 0.12, ctr.y() - s * 0.05)
                                  << QPointF(b.left(), ctr.y() - s * 0.05));
    } else if (name == "scheme") {
        for (int i = 0; i < 3; ++i)
            p.drawRect(QRectF(b.left() + i * s * 0.15, b.top() + i * s * 0.15, s * 0.6, s * 0.6));
    } else if (name == "sensor") {
        p.drawEllipse(ctr, s * 0.12, s * 0.12);
        p.drawArc(QRectF(ctr.x() - s * 0.3, ctr.y() - s * 0.3, s * 0.6, s * 0.6), 30 * 16, 120 * 16);
        p.drawArc(QRectF(ctr.x() - s * 0.48, ctr.y() - s * 0.48, s * 0.96, s * 0.96), 30 * 16, 120 * 16);
    } else if (name == "config" || name == "focus" || name == "iris") {
        p.drawEllipse(ctr, s * 0.2, s * 0.2);
        // focus and iris give the same picture with six rays 60 degrees apart; config has eight,
        // 45 degrees apart.
        const int teeth = name == "config" ? 8 : 6;
        for (int i = 0; i < teeth; ++i) {
            const qreal a = qDegreesToRadians(i * 360.0 / teeth);
            p.drawLine(ctr + QPointF(qCos(a), qSin(a)) * s * 0.3, ctr + QPointF(qCos(a), qSin(a)) * s * 0.46);
        }
    } else if (name == "light") {
        p.drawEllipse(QPointF(ctr.x(), ctr.y() - s * 0.1), s * 0.28, s * 0.28);
        p.drawLine(QPointF(ctr.x() - s * 0.12, b.bottom()), QPointF(ctr.x() + s * 0.12, b.bottom()));
    } else if (name == "wiper") {
        p.drawArc(QRectF(b.left(), ctr.y() - s * 0.2, s, s), 20 * 16, 140 * 16);
        p.drawLine(QPointF(ctr.x(), b.bottom() - s * 0.05), QPointF(b.left() + s * 0.2, b.top() + s * 0.2));
    } else if (name == "trajectory" || name == "scan") {
        QPainterPath path;
        path.moveTo(b.left(), b.bottom());
        path.cubicTo(b.left() + s * 0.3, b.top(), b.right() - s * 0.3, b.bottom(), b.right(), b.top());
        p.drawPath(path);
    } else if (name == "fullsize") {
        p.drawRect(QRectF(b.left() + s * 0.1, b.top() + s * 0.1, s * 0.8, s * 0.8));
        p.drawRect(QRectF(ctr.x() - s * 0.15, ctr.y() - s * 0.15, s * 0.3, s * 0.3));
    } else if (name == "download") {
        p.drawLine(QPointF(ctr.x(), b.top()), QPointF(ctr.x(), b.bottom() - s * 0.25));
        p.drawPolyline(QPolygonF() << QPointF(ctr.x() - s * 0.25, ctr.y()) << QPointF(ctr.x(), b.bottom() - s * 0.25)
                                   << QPointF(ctr.x() + s * 0.25, ctr.y()));
        p.drawLine(QPointF(b.left(), b.bottom()), QPointF(b.right(), b.bottom()));
    } else if (name == "rename" || name == "brush") {
        p.drawLine(QPointF(b.left() + s * 0.15, b.bottom() - s * 0.15), QPointF(b.right() - s * 0.1, b.top() + s * 0.1));
        p.drawLine(QPointF(b.left() + s * 0.1, b.bottom()), QPointF(b.left() + s * 0.35, b.bottom()));
    } else if (name == "erase") {
        p.drawRoundedRect(QRectF(b.left() + s * 0.1, ctr.y() - s * 0.2, s * 0.8, s * 0.4), s * 0.06, s * 0.06);
        p.drawLine(QPointF(ctr.x(), ctr.y() - s * 0.2), QPointF(ctr.x(), ctr.y() + s * 0.2));
    } else if (name == "delete") {
        p.drawRect(QRectF(b.left() + s * 0.2, b.top() + s * 0.2, s * 0.6, s * 0.8));
        p.drawLine(QPointF(b.left() + s * 0.05, b.top() + s * 0.2), QPointF(b.right() - s * 0.05, b.top() + s * 0.2));
        p.drawLine(QPointF(ctr.x() - s * 0.12, b.top()), QPointF(ctr.x() + s * 0.12, b.top()));
    } else {
        // A name without a picture gives a plain circle, so a wrong name in a key is visible
        // instead of leaving a blank.
        p.drawEllipse(ctr, s * 0.35, s * 0.35);
    }
    p.restore();
}

// Grid of a split layout with n cells: square grids, or one large cell with small ones around.
void layoutGlyph(QPainter& p, const QRectF& b, int n, const QColor& c)
{
    // Ten pixels of the shorter side stay free, so both sides of b have to exceed 10. The frame is
    // 1.3 times as wide as high.
    const qreal u = qMin(b.width(), b.height()) - 10;
    const QRectF r(b.center().x() - u * 0.65, b.center().y() - u / 2, u * 1.3, u);
    p.save();
    p.setPen(QPen(c, 1));
    p.setBrush(Qt::NoBrush);
    int cols = qCeil(qSqrt(qreal(n)));
    // For 9 the root is 3 and 3 x 3 matches; for 8 it rounds up to 3 and 9 does not match, so the
    // large-cell form is used. Text that is no number arrives as 0 and draws nothing.
    const bool square = cols * cols == n;
    if (!square) {
        // n = big cell + small cells; the big cell spans (cols - 1) x (cols - 1) of a finer grid.
        int g = 3;
        // A grid of g holds the large cell and 2g - 1 small ones, 2g in all. For 8 the loop goes
        // from 3 (6 cells) to 4 (8 cells): one cell of 3 x 3 and seven around it. For 17 it stops
        // at 9, and the count in drawn leaves the last of the 18 places empty.
        while ((g * g) - ((g - 1) * (g - 1)) + 1 < n)
            ++g;
        const qreal cw = r.width() / g, ch = r.height() / g;
        const int bigSpan = g - 1;
        p.drawRect(QRectF(r.left(), r.top(), cw * bigSpan, ch * bigSpan));
        int drawn = 1;
        for (int y = 0; y < g && drawn < n; ++y)
            for (int x = 0; x < g && drawn < n; ++x) {
                if (x < bigSpan && y < bigSpan)
                    continue;
                p.drawRect(QRectF(r.left() + x * cw, r.top() + y * ch, cw, ch));
                ++drawn;
            }
    } else {
        const qreal cw = r.width() / cols, ch = r.height() / cols;
        // From 5 columns up, a frame and dividing lines replace single rectangles: 64 cells take
        // one rectangle and 14 lines.
        if (cols <= 4) {
            for (int y = 0; y < cols; ++y)
                for (int x = 0; x < cols; ++x)
                    p.drawRect(QRectF(r.left() + x * cw, r.top() + y * ch, cw, ch));
        } else {
            p.drawRect(r);
            for (int i = 1; i < cols; ++i) {
                p.drawLine(QPointF(r.left() + i * cw, r.top()), QPointF(r.left() + i * cw, r.bottom()));
                p.drawLine(QPointF(r.left(), r.top() + i * ch), QPointF(r.right(), r.top() + i * ch));
            }
        }
    }
    p.restore();
}

// Paints one state of a control into r. The meaning of arg depends on the kind: a state for btn, a
// glyph name for glyph and tbtn, a cell count for layout, a direction for arrow. A kind not listed
// here leaves the cell transparent.
void drawFrame(QPainter& p, const QRectF& r, State st, const QString& kind, const QString& arg)
{
    const QColor gc = glyphColor(st);
    // Pressed glyphs and arrows move one pixel down while their surface stays in place.
    const QPointF down = st == State::Pressed ? QPointF(0, 1) : QPointF(0, 0);
    if (kind == "btn") {
        // A state named in the key wins over the frame's own, so btn:selected paints all frames
        // alike.
        State s = st;
        if (!arg.isEmpty())
            s = stateOf(arg);
        roundedSurface(p, r, s, 3);
    } else if (kind == "glyph") {
        // Transparent picture; frames only change the glyph's brightness.
        glyph(p, r.translated(down), arg, gc);
    } else if (kind == "glyphbtn") {
        // In the normal state the button is just the glyph on a transparent ground; the surface
        // appears with any other state.
        if (st != State::Normal)
            roundedSurface(p, r.adjusted(2, 2, -2, -2), st, 3);
        glyph(p, r.translated(down), arg, gc);
    } else if (kind == "tbtn" || kind == "layout") {
        if (st == State::Hover || st == State::Disabled)
            roundedSurface(p, r.adjusted(1, 1, -1, -1), st, 2);
        else if (st == State::Pressed) {
            // The pressed frame is also the selected frame of grouped buttons: accent fill.
            roundedSurface(p, r.adjusted(1, 1, -1, -1), State::Selected, 2);
        }
        // The pressed frame has the accent fill, so its glyph needs the bright colour of Selected;
        // gc would be the normal grey text colour.
        const QColor c = st == State::Pressed ? glyphColor(State::Selected) : gc;
        if (kind == "layout")
            layoutGlyph(p, r.translated(down), arg.toInt(), c);
        else
            glyph(p, r.translated(down), arg, c);
    } else if (kind == "check" || kind == "radio") {
        const qreal u = qMin(r.width(), r.height()) - 2;
        const QRectF box(r.center().x() - u / 2, r.center().y() - u / 2, u, u);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        const QColor fill = st == State::Pressed ? surface(State::Pressed)
                            : st == State::Hover ? surface(State::Hover)
                            : st == State::Disabled ? surface(State::Disabled) : kBackground;
        p.setBrush(fill);
        p.setPen(QPen(borderColor(st), 1));
        if (kind == "radio")
            p.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
        else
            p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        // Whether the box is ticked comes from arg, not from the state: the state picks fill,
        // border and brightness of the mark, and on or part adds the mark. Any other arg leaves
        // the box empty.
        const QColor mark = st == State::Disabled ? glyphColor(State::Disabled) : kAccent.lighter(st == State::Hover ? 125 : 100);
        if (arg == "on" && kind == "radio") {
            p.setPen(Qt::NoPen);
            p.setBrush(mark);
            p.drawEllipse(box.center(), u * 0.22, u * 0.22);
        } else if (arg == "on") {
            p.setPen(glyphPen(mark, 1.5));
            p.drawPolyline(QPolygonF() << QPointF(box.left() + u * 0.22, box.center().y())
                                       << QPointF(box.left() + u * 0.42, box.bottom() - u * 0.25)
                                       << QPointF(box.right() - u * 0.2, box.top() + u * 0.25));
        } else if (arg == "part") {
            p.fillRect(QRectF(box.left() + u * 0.28, box.top() + u * 0.28, u * 0.44, u * 0.44), mark);
        }
        p.restore();
    } else if (kind == "arrow" || kind == "arrowbtn") {
        if (kind == "arrowbtn" || st != State::Normal)
            roundedSurface(p, r, st, 2);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        // chevron draws with the painter's pen, so the colour has to be set here.
        p.setPen(glyphPen(gc, 1.5));
        chevron(p, r.translated(down), arg, 1.5);
        p.restore();
    } else if (kind == "knob") {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(st == State::Hover ? kAccent.lighter(125) : kAccent);
        p.setPen(QPen(kBorder, 1));
        const qreal u = qMin(r.width(), r.height()) - 3;
        p.drawEllipse(r.center(), u / 2, u / 2);
        p.restore();
    } else if (kind == "thumb") {
        p.fillRect(r.adjusted(1, 0, -1, 0), st == State::Disabled ? surface(State::Disabled)
                                             : st == State::Pressed ? kAccent.darker(120)
                                             : st == State::Hover ? kAccent.lighter(125) : kAccent);
    } else if (kind == "bar") {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(st == State::Pressed ? kAccent : st == State::Hover ? QColor(96, 108, 120) : QColor(70, 80, 90));
        p.drawRoundedRect(r.adjusted(2, 3, -2, -3), 4, 4);
        p.restore();
    }
}

QImage blank(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared first; parts that are not painted
    // later stay transparent.
    img.fill(Qt::transparent);
    return img;
}

// Border pieces: a panel with 1-pixel border lines on the named sides.
void piece(QPainter& p, const QRectF& r, const QString& sides, qreal alpha)
{
    QColor panel = kPanel;
    panel.setAlphaF(alpha);
    shadedFill(p, r, panel);
    QColor line = kBorder;
    // The lines are a little denser than the panel: 0.7 gives 0.9, and at 1.0 the cap keeps the
    // value in the range setAlphaF takes.
    line.setAlphaF(qMin(1.0, alpha + 0.2));
    // With whole-pixel rectangles, right() and bottom() name the last pixel inside, so the lines
    // fall into the picture. sides is a set of letters: tl draws the top and the left line.
    const QRect ri = r.toRect();
    if (sides.contains('t')) p.fillRect(QRect(ri.left(), ri.top(), ri.width(), 1), line);
    if (sides.contains('b')) p.fillRect(QRect(ri.left(), ri.bottom(), ri.width(), 1), line);
    if (sides.contains('l')) p.fillRect(QRect(ri.left(), ri.top(), 1, ri.height()), line);
    if (sides.contains('r')) p.fillRect(QRect(ri.right(), ri.top(), 1, ri.height()), line);
}

// The names are the second part of a fill key, as in fill:sep; an unknown one gives the text
// colour.
QColor roleColor(const QString& role)
{
    if (role == "bg") return kBackground;
    if (role == "panel") return kPanel;
    if (role == "border") return kBorder;
    if (role == "sep") return kSeparator;
    if (role == "accent") return kAccent;
    return kText;
}

void selPiece(QPainter& p, const QRectF& r, const QString& part, bool selected)
{
    QColor fill = selected ? kAccent : QColor(52, 66, 80);
    if (selected)
        fill.setAlpha(200);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    const qreal rad = 3;
    // A selection is put together from l, m and r pieces. The sides that meet a neighbour are
    // pushed 6 pixels past r, twice the corner radius, and the clip cuts the round corners off
    // there. A 10-pixel l piece is drawn from 1 to 16 and ends straight at 10.
    QRectF body = r.adjusted(0, 1, 0, -1);
    if (part == "l")
        body.adjust(1, 0, rad * 2, 0);
    else if (part == "r")
        body.adjust(-rad * 2, 0, -1, 0);
    else if (part == "m")
        body.adjust(-rad * 2, 0, rad * 2, 0);
    else
        body.adjust(1, 0, -1, 0);
    p.setClipRect(r);
    p.drawRoundedRect(body, rad, rad);
    p.restore();
}

void badge(QPainter& p, const QRectF& r, const QString& kind)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal u = qMin(r.width(), r.height());
    const QPointF c = r.center();
    const qreal w = u >= 40 ? 3.0 : 2.0;
    if (kind == "warning") {
        QPolygonF tri;
        tri << QPointF(c.x(), r.top() + u * 0.1) << QPointF(r.right() - u * 0.06, r.bottom() - u * 0.12)
            << QPointF(r.left() + u * 0.06, r.bottom() - u * 0.12);
        p.setBrush(kAmber);
        p.setPen(Qt::NoPen);
        p.drawPolygon(tri);
        p.setPen(glyphPen(kBackground, w));
        p.drawLine(QPointF(c.x(), r.top() + u * 0.38), QPointF(c.x(), r.top() + u * 0.62));
        p.drawPoint(QPointF(c.x(), r.top() + u * 0.74));
    } else {
        const QColor fill = kind == "error" ? kRed : kind == "app" ? kPanel : kAccent;
        p.setBrush(fill);
        p.setPen(kind == "app" ? QPen(kBorder, 1) : Qt::NoPen);
        p.drawEllipse(c, u * 0.42, u * 0.42);
        p.setPen(glyphPen(QColor(245, 246, 247), w));
        if (kind == "error") {
            p.drawLine(c + QPointF(-u * 0.15, -u * 0.15), c + QPointF(u * 0.15, u * 0.15));
            p.drawLine(c + QPointF(u * 0.15, -u * 0.15), c + QPointF(-u * 0.15, u * 0.15));
        } else if (kind == "info") {
            p.drawLine(QPointF(c.x(), c.y() - u * 0.04), QPointF(c.x(), c.y() + u * 0.22));
            p.drawPoint(QPointF(c.x(), c.y() - u * 0.2));
        } else if (kind == "question") {
            QPainterPath q;
            q.moveTo(c.x() - u * 0.12, c.y() - u * 0.1);
            // Two curves form the hook of the question mark, from the left over the top and back
            // to the centre line, and the point below completes it.
            q.cubicTo(c.x() - u * 0.12, c.y() - u * 0.3, c.x() + u * 0.16, c.y() - u * 0.3, c.x() + u * 0.14, c.y() - u * 0.1);
            q.cubicTo(c.x() + u * 0.12, c.y(), c.x(), c.y() - u * 0.02, c.x(), c.y() + u * 0.1);
            p.drawPath(q);
            p.drawPoint(QPointF(c.x(), c.y() + u * 0.24));
        } else {
            // The program mark: a lens.
            p.setPen(glyphPen(kAccent, w));
            p.drawEllipse(c, u * 0.2, u * 0.2);
            p.setPen(Qt::NoPen);
            p.setBrush(kAccent);
            p.drawEllipse(c, u * 0.08, u * 0.08);
        }
    }
    p.restore();
}

} // namespace

namespace SkinPainter {

QImage draw(const SkinEntry& e)
{
    QImage img = blank(e.width, e.height);
    QPainter p(&img);
    // value() returns an empty string for a missing part, so short keys such as shade need no
    // length check.
    const QStringList keyParts = e.key.split(':');
    const QString kind = keyParts.value(0);
    const QString arg = keyParts.value(1);
    const QString arg2 = keyParts.value(2);
    const QRectF all(0, 0, e.width, e.height);

    if (!e.order.isEmpty()) {
        // Whole pixels per cell: the width should be a multiple of the frame count, as 100 / 3
        // gives 33 and leaves the last column transparent. frames must not be 0, and order needs
        // an entry for each frame.
        const int fw = e.width / e.frames;
        for (int i = 0; i < e.frames; ++i) {
            const QRectF r(i * fw, 0, fw, e.height);
            p.save();
            // Antialiased edges and wide strokes of one cell must not bleed into its neighbour.
            p.setClipRect(r);
            drawFrame(p, r, stateOf(e.order[i]), kind, arg);
            p.restore();
        }
    } else if (kind == "piece" || kind == "tpiece") {
        piece(p, all, arg, kind == "tpiece" ? 0.7 : 1.0);
    } else if (kind == "fill") {
        p.fillRect(all, roleColor(arg));
    } else if (kind == "shade") {
        shadedFill(p, all, kPanel);
        p.fillRect(QRectF(0, e.height - 1, e.width, 1), kSeparator);
    } else if (kind == "panelbox") {
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(kPanel);
        p.setPen(QPen(kBorder, 1));
        p.drawRoundedRect(all.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    } else if (kind == "edit" || kind == "editdis") {
        const bool dis = kind == "editdis";
        const QColor fill = dis ? QColor(30, 33, 36) : kBackground;
        const QColor line = dis ? QColor(58, 60, 62) : kBorder;
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(fill);
        p.setPen(QPen(line, 1));
        // As in selPiece, sides that meet a neighbour are pushed out, here by 8 pixels, twice the
        // radius of 4, and the clip leaves them straight. Without an argument the box keeps four
        // round corners.
        QRectF body = all.adjusted(0.5, 0.5, -0.5, -0.5);
        if (arg == "l") body.adjust(0, 0, 8, 0);
        if (arg == "r") body.adjust(-8, 0, 0, 0);
        if (arg == "m") body.adjust(-8, 0, 8, 0);
        p.setClipRect(all);
        p.drawRoundedRect(body, 4, 4);
    } else if (kind == "btn") {
        roundedSurface(p, all, stateOf(arg), 3);
    } else if (kind == "glyph") {
        // The state is the third part here, as in glyph:close:hover, because the second names the
        // glyph. The pressed shift matches the one in drawFrame.
        const State s = arg2.isEmpty() ? State::Normal : stateOf(arg2);
        glyph(p, all.translated(0, s == State::Pressed ? 1 : 0), arg, glyphColor(s));
    } else if (kind == "glyphbtn") {
        drawFrame(p, all, stateOf(arg2), kind, arg);
    } else if (kind == "stateglyph") {
        // A state picture over video: the glyph on a dark disc, its factor written across it.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 150));
        p.drawEllipse(all.adjusted(1, 1, -1, -1));
        // Top and bottom move by the same amount, so the glyph keeps its size and makes room for
        // the text: 6 pixels up at a height of 50.
        glyph(p, all.adjusted(0, -e.height * 0.12, 0, -e.height * 0.12), arg, kText);
        if (!arg2.isEmpty()) {
            QFont f = p.font();
            // Longer factors get a smaller font. At a height of 32 two characters get 13 pixels
            // and three get 10; 8 is the floor.
            f.setPixelSize(qMax(8, int(e.height * (arg2.size() > 2 ? 0.34 : 0.42))));
            f.setBold(true);
            p.setFont(f);
            const QRectF band(0, e.height * 0.52, e.width, e.height * 0.46);
            p.setPen(QPen(QColor(0, 0, 0), 3));
            QPainterPath text;
            const QFontMetricsF fm(f);
            // addText places the baseline, not the middle. Half of ascent minus descent below the
            // centre puts the line of text in the middle of the band.
            const QPointF at(band.center().x() - fm.horizontalAdvance(arg2) / 2,
                             band.center().y() + (fm.ascent() - fm.descent()) / 2);
            text.addText(at, f, arg2);
            // The black stroke goes first and the fill over it, so the letters keep their full
            // width and a 1.5-pixel outline shows around them.
            p.drawPath(text);
            p.fillPath(text, kAccent.lighter(140));
        }
    } else if (kind == "layoutglyph") {
        layoutGlyph(p, all, arg.toInt(), kText);
    } else if (kind == "badge") {
        badge(p, all, arg);
    } else if (kind == "sel" || kind == "hov") {
        selPiece(p, all, arg, kind == "sel");
    } else if (kind == "chevron") {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(glyphPen(arg2 == "hover" ? glyphColor(State::Hover) : kText, 1.5));
        chevron(p, all, arg, 1.5);
    } else if (kind == "header") {
        shadedFill(p, all, QColor(54, 64, 74));
        p.fillRect(QRectF(0, e.height - 1, e.width, 1), kBorder);
    } else if (kind == "groove") {
        // The groove is at most 4 pixels high and centred: a 20-pixel picture has it from 8 to 12.
        const qreal h = qMin<qreal>(4, e.height);
        const QRectF g(0, (e.height - h) / 2, e.width, h);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(arg == "accent" ? kAccent : kSeparator);
        p.drawRoundedRect(g, h / 2, h / 2);
    } else if (kind == "level") {
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF bar(e.width * 0.3, 1, e.width * 0.4, e.height - 2);
        if (arg == "on") {
            QLinearGradient g(bar.topLeft(), bar.bottomLeft());
            g.setColorAt(0, kAccent.lighter(130));
            g.setColorAt(1, kAccent);
            p.setBrush(g);
            p.setPen(Qt::NoPen);
        } else {
            p.setBrush(kSeparator);
            p.setPen(QPen(kBorder, 1));
        }
        p.drawRoundedRect(bar, 2, 2);
    } else if (kind == "tab") {
        const bool sel = arg == "selected";
        // The top 4 pixels stay transparent. The selected tab gets an accent line on top and a
        // 3-pixel accent bar at the bottom.
        shadedFill(p, all.adjusted(1, 4, -1, 0), sel ? QColor(44, 56, 68) : kPanel);
        p.fillRect(QRectF(1, 4, e.width - 2, 1), sel ? kAccent : kBorder);
        p.fillRect(QRectF(0, 4, 1, e.height - 4), kSeparator);
        p.fillRect(QRectF(e.width - 1, 4, 1, e.height - 4), kSeparator);
        if (sel)
            p.fillRect(QRectF(1, e.height - 3, e.width - 2, 3), kAccent);
    } else if (kind == "pane") {
        const State s = stateOf(arg);
        shadedFill(p, all, s == State::Selected ? QColor(40, 58, 78) : s == State::Hover ? QColor(44, 54, 64) : kPanel);
        p.fillRect(QRectF(0, e.height - 1, e.width, 1), kSeparator);
        if (s == State::Selected)
            p.fillRect(QRectF(0, 0, e.width, 1), kAccent);
    } else if (kind == "corner") {
        // Joins the selected page button to the page: a quarter round in the panel colour.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(39, 48, 56));
        QPainterPath path;
        path.addRect(all);
        QPainterPath cut;
        // The ellipse is twice the picture's size, so one quarter of it covers the picture. With
        // top its centre is the top left corner, else the bottom left, and what remains is the
        // outer corner on the right.
        cut.addEllipse(arg == "top" ? QRectF(-e.width, -e.height, 2 * e.width, 2 * e.height)
                                    : QRectF(-e.width, 0, 2 * e.width, 2 * e.height));
        p.drawPath(path.subtracted(cut));
    } else if (kind == "dial") {
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(kPanel);
        p.setPen(QPen(kBorder, 1));
        p.drawEllipse(all.adjusted(1.5, 1.5, -1.5, -1.5));
        p.setBrush(kBackground);
        p.drawEllipse(all.center(), e.width * 0.18, e.width * 0.18);
    } else if (kind == "schedule") {
        p.fillRect(all, kBackground);
        const int cells = 24;
        const qreal cw = (e.width - 1) / qreal(cells);
        for (int i = 0; i <= cells; ++i)
            p.fillRect(QRectF(qFloor(i * cw), 0, 1, e.height), i % 6 == 0 ? kBorder : kSeparator);
        p.fillRect(QRectF(0, 0, e.width, 1), kBorder);
        p.fillRect(QRectF(0, e.height - 1, e.width, 1), kBorder);
        // The bar covers ten cells from cell 8 and leaves the grid lines at both ends free: with
        // 10-pixel cells it runs from 81 to 180.
        if (arg == "show")
            p.fillRect(QRectF(cw * 8 + 1, 3, cw * 10 - 1, e.height - 6), kGreen);
    }
    return img;
}

QImage drawAnimationFrame(const SkinEntry& e, int index)
{
    // A ring of dots whose bright head moves one step a frame.
    QImage img = blank(e.width, e.height);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(e.width / 2.0, e.height / 2.0);
    const qreal radius = qMin(e.width, e.height) * 0.36;
    for (int i = 0; i < e.frames; ++i) {
        // frames is both the number of dots and the number of steps. Minus 90 puts dot 0 at the
        // top, and since y grows downward the ring runs clockwise.
        const qreal a = qDegreesToRadians(360.0 * i / e.frames - 90);
        // Steps since the head passed this dot. Adding frames keeps the remainder from going
        // negative: with 8 frames, index 1 and dot 6 give (1 - 6 + 8) % 8 = 3.
        const int age = (index - i + e.frames) % e.frames;
        QColor col = kAccent;
        // The head gets 140 percent brightness, the three dots behind it 128, 116 and 104; from
        // age 4 on the grey below replaces the colour.
        col = col.lighter(100 + qMax(0, 40 - age * 12));
        if (age > 3)
            col = kSeparator.lighter(140);
        p.setPen(Qt::NoPen);
        p.setBrush(col);
        // The dots are 3 pixels in radius at any size, and the ring leaves 0.14 of the shorter
        // side outside it, so pictures under about 22 pixels would cut them.
        p.drawEllipse(c + QPointF(qCos(a), qSin(a)) * radius, 3.0, 3.0);
    }
    return img;
}

} // namespace SkinPainter
