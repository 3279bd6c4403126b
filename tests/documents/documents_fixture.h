/*
 * Shared by the document dialogs' tests: addDocument inserts a document with 公用 0 through gConn
 * and stores a null QString seal when none is given.
 */
#pragma once

#include <QStringList>
#include <QVariantList>

#include "pictures.h"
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

}  // namespace documents
