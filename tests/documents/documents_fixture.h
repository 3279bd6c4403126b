#pragma once

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QVariantList>

#include "session/shared_connection.h"
#include "window_test.h"

// What the document dialogs' tests share.
namespace documents {

using testsupport::table;

inline void addDocument(const QString& number, const QString& name, const QVariant& seal = {}) {
    gConn.exec(QStringLiteral("INSERT INTO XZ文件名称 (文件编号, 文件名称, 公用, 印章名称) "
                              "VALUES (?, ?, 0, ?)"),
               {number, name, seal.isValid() ? seal : QVariant(QMetaType::fromType<QString>())});
}

// A seal picture, encoded as the register keeps it.
inline QByteArray pictureBytes(QSize size, const char* format = "JPG") {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(QColor(208, 16, 24), 3));
    p.drawEllipse(QRect(QPoint(2, 2), size - QSize(4, 4)));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

}  // namespace documents
