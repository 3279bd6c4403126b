#pragma once

#include <benchmark/benchmark.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// The baseline of the benchmarks: a statement's rows read with QSqlQuery alone.
inline qint64 readRaw(const QSqlDatabase& db, const QString& sql, int columns) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(sql);
    q.exec();
    qint64 n = 0;
    while (q.next()) {
        for (int c = 0; c < columns; ++c) {
            QVariant v = q.value(c);
            benchmark::DoNotOptimize(v);
        }
        ++n;
    }
    return n;
}
