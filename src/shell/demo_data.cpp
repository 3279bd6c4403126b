#include "shell/demo_data.h"

#include <QFile>
#include <QFileInfo>

#include "db/connection.h"

bool CreateDemoDatabase(const QString& file) {
    if (QFileInfo::exists(file)) {
        return false;
    }
    QFile demo(QStringLiteral(":/db/demo/demo.sql"));
    if (!demo.open(QIODevice::ReadOnly)) {
        throw db::DbError(-1, QStringLiteral("演示数据缺失"));
    }
    const QString script = QString::fromUtf8(demo.readAll());
    return db::Connection::createEmbeddedFile(file,
                                              [&](db::Connection& c) { c.runScript(script); });
}
