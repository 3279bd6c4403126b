#pragma once

#include <benchmark/benchmark.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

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

// A statement with its bound values run with QSqlQuery alone, every row and column read.
inline qint64 replayRaw(const QSqlDatabase& db, const QString& sql, const QVariantList& bound) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : bound) {
        q.addBindValue(v);
    }
    q.exec();
    const int columns = q.record().count();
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
