#include "imagelist.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace mervok::console {

namespace {

// All pictures are drawn on a 16-unit grid and scaled to the list's size.
constexpr qreal kGrid = 16.0;

void drawFace(QPainter &p, const QColor &skin = QColor(0xff, 0xd2, 0x3f))
{
    QRadialGradient g(QPointF(6, 5), 10);
    g.setColorAt(0, skin.lighter(125));
    g.setColorAt(1, skin.darker(110));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x9a, 0x6b, 0x00), 0.8));
    p.drawEllipse(QRectF(1, 1, 14, 14));
}

void eye(QPainter &p, qreal x, qreal y, qreal r = 1.0)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3b, 0x2a, 0x10));
    p.drawEllipse(QPointF(x, y), r, r * 1.25);
}

void winkEye(QPainter &p, qreal x, qreal y)
{
    p.setPen(QPen(QColor(0x3b, 0x2a, 0x10), 1.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(x - 1.3, y), QPointF(x + 1.3, y));
}

void mouthArc(QPainter &p, qreal top, qreal depth, qreal halfWidth = 3.5)
{
    QPainterPath path(QPointF(8 - halfWidth, top));
    path.quadTo(QPointF(8, top + depth), QPointF(8 + halfWidth, top));
    p.setPen(QPen(QColor(0x3b, 0x2a, 0x10), 1.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void openMouth(QPainter &p, qreal top, qreal depth, bool teeth = true)
{
    QPainterPath path(QPointF(4.3, top));
    path.quadTo(QPointF(8, top + depth * 2), QPointF(11.7, top));
    path.closeSubpath();
    p.setPen(QPen(QColor(0x3b, 0x2a, 0x10), 0.8));
    p.setBrush(QColor(0x8a, 0x1c, 0x1c));
    p.drawPath(path);
    if (teeth) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5, top, 6, 0.9));
    }
}

void heart(QPainter &p, QPointF c, qreal s, const QColor &colour)
{
    QPainterPath path(QPointF(c.x(), c.y() + s));
    path.cubicTo(QPointF(c.x() - 2 * s, c.y() - 0.2 * s), QPointF(c.x() - s, c.y() - 1.6 * s), QPointF(c.x(), c.y() - 0.5 * s));
    path.cubicTo(QPointF(c.x() + s, c.y() - 1.6 * s), QPointF(c.x() + 2 * s, c.y() - 0.2 * s), QPointF(c.x(), c.y() + s));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

void drawSmiley(QPainter &p, int n)
{
    switch (n) {
    case 8: // angel: halo above
        p.setPen(QPen(QColor(0xf5, 0xc5, 0x18), 1.1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(4, 0.2, 8, 2.2));
        p.save();
        p.translate(1, 1.5);
        p.scale(0.875, 0.875);
        drawFace(p);
        eye(p, 5.8, 6.5);
        eye(p, 10.2, 6.5);
        mouthArc(p, 10, 2.6);
        p.restore();
        return;
    case 9: { // devil: red face with horns
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xb7, 0x1c, 0x1c));
        p.drawPolygon(QPolygonF({QPointF(2, 0.5), QPointF(5, 3), QPointF(3, 4)}));
        p.drawPolygon(QPolygonF({QPointF(14, 0.5), QPointF(11, 3), QPointF(13, 4)}));
        drawFace(p, QColor(0xe5, 0x4b, 0x3c));
        p.setPen(QPen(QColor(0x3b, 0x10, 0x10), 1.0));
        p.drawLine(QPointF(4, 5), QPointF(7, 6.4));
        p.drawLine(QPointF(12, 5), QPointF(9, 6.4));
        eye(p, 5.8, 7.2, 0.9);
        eye(p, 10.2, 7.2, 0.9);
        mouthArc(p, 10, 2.8, 4);
        return;
    }
    default:
        break;
    }
    drawFace(p, n == 17 ? QColor(0xff, 0xb3, 0x47) : QColor(0xff, 0xd2, 0x3f));
    switch (n) {
    case 0: // :-)
        eye(p, 5.8, 6.2);
        eye(p, 10.2, 6.2);
        mouthArc(p, 9.6, 3);
        break;
    case 1: // :-(
        eye(p, 5.8, 6.2);
        eye(p, 10.2, 6.2);
        mouthArc(p, 12, -2.6);
        break;
    case 2: // ;-)
        winkEye(p, 5.8, 6.4);
        eye(p, 10.2, 6.2);
        mouthArc(p, 9.6, 3);
        break;
    case 3: // :-D
        eye(p, 5.8, 5.8);
        eye(p, 10.2, 5.8);
        openMouth(p, 9, 2.4);
        break;
    case 4: // :'(
        eye(p, 5.8, 6.2);
        eye(p, 10.2, 6.2);
        mouthArc(p, 12, -2.4);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3d, 0x9b, 0xe9));
        p.drawEllipse(QRectF(4.6, 8, 1.8, 2.8));
        break;
    case 5: // O_O
        p.setPen(QPen(QColor(0x3b, 0x2a, 0x10), 0.8));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(5.6, 6.2), 2, 2.2);
        p.drawEllipse(QPointF(10.4, 6.2), 2, 2.2);
        eye(p, 5.6, 6.2, 0.8);
        eye(p, 10.4, 6.2, 0.8);
        p.setPen(QPen(QColor(0x3b, 0x2a, 0x10), 1.0));
        p.drawLine(QPointF(6.5, 11.3), QPointF(9.5, 11.3));
        break;
    case 6: // :-[ blushing
        eye(p, 5.8, 6.2);
        eye(p, 10.2, 6.2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf0, 0x6a, 0x6a, 150));
        p.drawEllipse(QRectF(2.4, 8.2, 3, 2));
        p.drawEllipse(QRectF(10.6, 8.2, 3, 2));
        p.setPen(QPen(QColor(0x3b, 0x2a, 0x10), 1.0));
        p.drawLine(QPointF(6, 11), QPointF(10, 11));
        break;
    case 7: // :-P
        eye(p, 5.8, 6.2);
        eye(p, 10.2, 6.2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xe5, 0x5b, 0x7a));
        p.drawRoundedRect(QRectF(7.2, 10, 3.2, 3.6), 1.5, 1.5);
        mouthArc(p, 10, 0.6, 3.2);
        break;
    case 10: // *WASSUP*: sleepy half-closed eyes and a wide mouth
        winkEye(p, 5.8, 6.6);
        winkEye(p, 10.2, 6.6);
        openMouth(p, 9.6, 1.8, false);
        break;
    case 11: // 8-) sunglasses
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x22, 0x22, 0x2a));
        p.drawRoundedRect(QRectF(3, 4.8, 4.4, 3), 1.2, 1.2);
        p.drawRoundedRect(QRectF(8.6, 4.8, 4.4, 3), 1.2, 1.2);
        p.setPen(QPen(QColor(0x22, 0x22, 0x2a), 0.8));
        p.drawLine(QPointF(7.2, 5.6), QPointF(8.8, 5.6));
        mouthArc(p, 10.2, 2.4);
        break;
    case 13: // *ROFL*: squeezed eyes and a laugh
    case 15: // ;D
        if (n == 13) {
            winkEye(p, 5.6, 6);
            winkEye(p, 10.4, 6);
        } else {
            winkEye(p, 5.8, 6);
            eye(p, 10.2, 5.8);
        }
        openMouth(p, 8.8, 2.6);
        break;
    case 14: // :-* kiss
        eye(p, 5.8, 6.2);
        eye(p, 10.2, 6.2);
        heart(p, QPointF(11.6, 11.2), 1.6, QColor(0xd6, 0x2f, 0x4a));
        p.setPen(QPen(QColor(0xb0, 0x20, 0x30), 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawPoint(QPointF(8, 11));
        break;
    case 16: // *JOKINGLY*: raised brow and a smirk
        p.setPen(QPen(QColor(0x3b, 0x2a, 0x10), 0.8));
        p.drawLine(QPointF(9, 3.8), QPointF(11.6, 3.4));
        eye(p, 5.8, 6.2);
        eye(p, 10.2, 6.2);
        mouthArc(p, 10, 1.8, 3);
        break;
    case 17: // *CRAZY*: eyes of different sizes, wavy mouth
        eye(p, 5.6, 6.2, 1.5);
        eye(p, 10.6, 6.2, 0.7);
        {
            QPainterPath w(QPointF(4.5, 11));
            w.cubicTo(QPointF(6, 9.5), QPointF(7, 12.5), QPointF(8, 11));
            w.cubicTo(QPointF(9, 9.5), QPointF(10, 12.5), QPointF(11.5, 11));
            p.setPen(QPen(QColor(0x3b, 0x2a, 0x10), 1.0));
            p.setBrush(Qt::NoBrush);
            p.drawPath(w);
        }
        break;
    case 19: // *IN LOVE*: heart eyes
        heart(p, QPointF(5.6, 6.4), 1.5, QColor(0xd6, 0x2f, 0x4a));
        heart(p, QPointF(10.4, 6.4), 1.5, QColor(0xd6, 0x2f, 0x4a));
        mouthArc(p, 9.8, 3);
        break;
    default: // 12, 18: no code names them; a calm face
        eye(p, 5.8, 6.2);
        eye(p, 10.2, 6.2);
        p.setPen(QPen(QColor(0x3b, 0x2a, 0x10), 1.0));
        p.drawLine(QPointF(5.5, 10.8), QPointF(10.5, 10.8));
        break;
    }
}

void disc(QPainter &p, const QColor &c)
{
    QRadialGradient g(QPointF(6, 5), 10);
    g.setColorAt(0, c.lighter(140));
    g.setColorAt(1, c);
    p.setBrush(g);
    p.setPen(QPen(c.darker(140), 0.8));
    p.drawEllipse(QRectF(1, 1, 14, 14));
}

void glyph(QPainter &p, const QString &text, const QColor &colour = Qt::white)
{
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(QRectF(0, 0.5, 16, 16), Qt::AlignCenter, text);
}

void person(QPainter &p, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QRectF(5, 1.2, 6, 6));
    QPainterPath body;
    body.moveTo(1.8, 15);
    body.cubicTo(QPointF(1.8, 9), QPointF(14.2, 9), QPointF(14.2, 15));
    body.closeSubpath();
    p.drawPath(body);
}

} // namespace

ImageList &ImageList::instance()
{
    static ImageList list(18);
    return list;
}

ImageList::ImageList(int size)
    : m_size(size)
{
}

QList<int> ImageList::namedIndexes() const
{
    QList<int> out;
    for (int i = SmileFirst; i <= SmileLast; ++i)
        out << i;
    out << Warning << Offline << Online << Bot << User << Update << Error << Conflict << ScriptError;
    return out;
}

QPixmap ImageList::pixmap(int index) const
{
    auto it = m_cache.constFind(index);
    if (it != m_cache.constEnd())
        return *it;
    QPixmap pm = draw(index);
    m_cache.insert(index, pm);
    return pm;
}

QPixmap ImageList::draw(int index) const
{
    // Drawn at twice the size so the pictures stay sharp on high-density screens.
    const qreal ratio = 2.0;
    QPixmap pm(int(m_size * ratio), int(m_size * ratio));
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(m_size / kGrid, m_size / kGrid);

    if (index >= SmileFirst && index <= SmileLast) {
        drawSmiley(p, index);
        return pm;
    }
    switch (index) {
    case Warning: {
        QPainterPath tri;
        tri.moveTo(8, 1.2);
        tri.lineTo(15.2, 14.6);
        tri.lineTo(0.8, 14.6);
        tri.closeSubpath();
        p.setPen(QPen(QColor(0xb3, 0x7d, 0x00), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0xf6, 0xc3, 0x29));
        p.drawPath(tri);
        p.translate(0, 1.6);
        glyph(p, QStringLiteral("!"), QColor(0x3a, 0x2a, 0x00));
        break;
    }
    case Offline:
        disc(p, QColor(0xc6, 0x28, 0x28));
        p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 8), QPointF(11, 8));
        break;
    case Online:
        disc(p, QColor(0x2e, 0x9e, 0x44));
        p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(4.6, 8.2), QPointF(7, 10.6), QPointF(11.4, 5.6)}));
        break;
    case Bot: {
        p.setPen(QPen(QColor(0x1f, 0x4e, 0x8c), 0.8));
        p.setBrush(QColor(0x3a, 0x7b, 0xd5));
        p.drawRoundedRect(QRectF(1.5, 3.5, 13, 11), 3, 3);
        p.drawLine(QPointF(8, 3.5), QPointF(8, 1.4));
        p.setBrush(QColor(0xf6, 0xc3, 0x29));
        p.drawEllipse(QPointF(8, 1.4), 1.2, 1.2);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(5.3, 8), 1.6, 1.6);
        p.drawEllipse(QPointF(10.7, 8), 1.6, 1.6);
        p.drawRoundedRect(QRectF(5, 11.2, 6, 1.4), 0.6, 0.6);
        break;
    }
    case User:
        person(p, QColor(0x2f, 0x6f, 0xb8));
        break;
    case Update:
        disc(p, QColor(0x2e, 0x9e, 0x44));
        p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(8, 4), QPointF(8, 11.5));
        p.drawPolyline(QPolygonF({QPointF(4.8, 8.6), QPointF(8, 11.8), QPointF(11.2, 8.6)}));
        break;
    case Error:
        disc(p, QColor(0xd3, 0x2f, 0x2f));
        p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5.4, 5.4), QPointF(10.6, 10.6));
        p.drawLine(QPointF(10.6, 5.4), QPointF(5.4, 10.6));
        break;
    case Conflict: {
        QPolygonF diamond({QPointF(8, 0.8), QPointF(15.2, 8), QPointF(8, 15.2), QPointF(0.8, 8)});
        p.setPen(QPen(QColor(0xa8, 0x4a, 0x00), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0xf0, 0x8a, 0x24));
        p.drawPolygon(diamond);
        glyph(p, QStringLiteral("!"));
        break;
    }
    case ScriptError:
        disc(p, QColor(0xad, 0x1f, 0x5a));
        glyph(p, QStringLiteral("!"));
        break;
    default: {
        // A stable colour per index: the hue walks the circle by the golden angle.
        const int hue = int((index * 137.508)) % 360;
        person(p, QColor::fromHsv(hue < 0 ? hue + 360 : hue, 150, 190));
        break;
    }
    }
    return pm;
}

} // namespace mervok::console
