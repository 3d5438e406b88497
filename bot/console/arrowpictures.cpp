#include "arrowpictures.h"

#include <memory>

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace mervok::console {

namespace {

QTemporaryDir &pictureFolder()
{
    // One folder per run, removed when the program ends.
    static QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("mervok-skin-XXXXXX")));
    return folder;
}

QImage draw(const QString &shape, const QColor &colour)
{
    // Drawn at twice the size the style sheet asks for, so the edges stay smooth when scaled.
    const bool check = shape == QLatin1String("check");
    QImage image(check ? QSize(24, 24) : QSize(16, 16), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (check) {
        QPen pen(colour, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        QPainterPath path;
        path.moveTo(5, 12.5);
        path.lineTo(10, 17.5);
        path.lineTo(19, 6.5);
        p.drawPath(path);
        return image;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    QPolygonF triangle;
    if (shape == QLatin1String("up"))
        triangle << QPointF(3, 11) << QPointF(13, 11) << QPointF(8, 5);
    else if (shape == QLatin1String("down"))
        triangle << QPointF(3, 5) << QPointF(13, 5) << QPointF(8, 11);
    else if (shape == QLatin1String("left"))
        triangle << QPointF(11, 3) << QPointF(11, 13) << QPointF(5, 8);
    else
        triangle << QPointF(5, 3) << QPointF(5, 13) << QPointF(11, 8);
    p.drawPolygon(triangle);
    return image;
}

} // namespace

QString ArrowPictures::pathFor(const QString &name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(?:arrow-(up|down|left|right)|(check))-([0-9a-fA-F]{6})\\.png$"));
    const QRegularExpressionMatch m = pattern.match(name);
    if (!m.hasMatch() || !pictureFolder().isValid())
        return {};
    const QString path = pictureFolder().filePath(name.toLower());
    if (QFileInfo::exists(path))
        return path;
    const QString shape = m.captured(2).isEmpty() ? m.captured(1) : m.captured(2);
    const QImage image = draw(shape, QColor(QLatin1Char('#') + m.captured(3)));
    return image.save(path, "PNG") ? path : QString();
}

} // namespace mervok::console
