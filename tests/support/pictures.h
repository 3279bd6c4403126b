#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSize>

// Pictures the tests make up, as the bytes of a file.
namespace testsupport {

// The image encoded in the format ("JPG", "BMP", "PNG").
inline QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A seal-like picture of the given size: a red ring on white.
inline QByteArray pictureBytes(QSize size, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(QColor(208, 16, 24), 3));
    p.drawEllipse(QRect(QPoint(2, 2), size - QSize(4, 4)));
    p.end();
    return encoded(image, format);
}

// A PNG picture of one colour.
inline QByteArray plainPicture(QSize size, const QColor& colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return encoded(image, "PNG");
}

}  // namespace testsupport
