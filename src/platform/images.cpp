/*
 * Draws each small picture into a transparent pixmap with an antialiased painter and wraps it as
 * an icon. pictureIcon makes a 16 × 16 pixmap and hands the painter to the one drawing routine for
 * the picture; standardImageList calls it for every picture. Each routine sets its pen and brush
 * before each shape and draws in pixels of that square.
 */
#include "platform/images.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace platform {

namespace {

// Every tree picture shares this edge; each drawing routine keeps its shapes within 0 to 16.
constexpr int kSize = 16;

void drawDepartment(QPainter& p) {
    p.setPen(QColor(90, 50, 20));
    p.setBrush(QColor(200, 60, 40));
    p.drawPolygon(QPolygonF({QPointF(1, 8), QPointF(8, 1.5), QPointF(15, 8)}));
    p.setBrush(QColor(240, 220, 170));
    p.drawRect(QRectF(3, 8, 10, 7));
    p.setBrush(QColor(120, 80, 40));
    p.drawRect(QRectF(7, 10, 3, 5));
}

void drawPost(QPainter& p) {
    p.setPen(QColor(30, 60, 120));
    p.setBrush(QColor(250, 205, 160));
    p.drawEllipse(QRectF(5, 1, 6, 6));
    p.setBrush(QColor(60, 110, 200));
    QPainterPath body;
    body.moveTo(2, 15);
    body.cubicTo(2, 8, 14, 8, 14, 15);
    body.closeSubpath();
    p.drawPath(body);
}

void drawModule(QPainter& p) {
    p.setPen(QColor(40, 60, 90));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.setBrush(QColor(50, 100, 190));
    p.drawRect(QRectF(1.5, 2.5, 13, 3));
}

void drawFolder(QPainter& p) {
    p.setPen(QColor(150, 110, 20));
    p.setBrush(QColor(250, 210, 80));
    QPainterPath folder;
    folder.moveTo(1.5, 3.5);
    folder.lineTo(6, 3.5);
    folder.lineTo(7.5, 5);
    folder.lineTo(14.5, 5);
    folder.lineTo(14.5, 13.5);
    folder.lineTo(1.5, 13.5);
    folder.closeSubpath();
    p.drawPath(folder);
}

}  // namespace

QIcon pictureIcon(Picture picture) {
    QPixmap pixmap(kSize, kSize);
    // A new QPixmap's contents are undefined, so it is cleared first; without this the unpainted
    // corners would show noise.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // A value outside the four leaves the icon blank but transparent.
    switch (picture) {
        case Picture::Department:
            drawDepartment(painter);
            break;
        case Picture::Post:
            drawPost(painter);
            break;
        case Picture::Module:
            drawModule(painter);
            break;
        case Picture::Folder:
            drawFolder(painter);
            break;
    }
    return QIcon(pixmap);
}

QIcon trianglePicture(bool up) {
    QPixmap pm(13, 13);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    if (up) {
        // The base lies on y 9 and the apex at 6.5, the middle of the 13-pixel width; pointing
        // down mirrors it about the same centre.
        p.drawPolygon(QPolygonF({QPointF(2, 9), QPointF(11, 9), QPointF(6.5, 4)}));
    } else {
        p.drawPolygon(QPolygonF({QPointF(2, 4), QPointF(11, 4), QPointF(6.5, 9)}));
    }
    return QIcon(pm);
}

QList<QIcon> standardImageList() {
    // Index n − 1 holds picture number n, e.g. Department, number 1, at index 0.
    return {pictureIcon(Picture::Department), pictureIcon(Picture::Post),
            pictureIcon(Picture::Module), pictureIcon(Picture::Folder)};
}

}  // namespace platform
