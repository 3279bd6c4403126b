#include "workbook_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTest>

namespace testsupport {

QString Book::summary(const QString& name) const {
    const QVariant v = value(name);
    if (v.isNull()) {
        return name + QStringLiteral("||") + numberFormat(name);
    }
    const QString t = type(name);
    const QString shown =
        t == QStringLiteral("n") ? QString::number(v.toDouble(), 'g', 17) : v.toString();
    return QStringList{name, t, shown, numberFormat(name)}.join(u'|');
}

QList<Book> readBooks(const QStringList& paths) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral(QELMORA_WORKBOOK_READER)} + paths);
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0) {
        QTest::qFail(qPrintable(QStringLiteral("the workbook reader failed: ") +
                                QString::fromUtf8(python.readAllStandardError())),
                     __FILE__, __LINE__);
        return {};
    }
    QList<Book> books;
    for (const auto& entry : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        const QJsonObject o = entry.toObject();
        Book book;
        for (const auto& s : o.value("sheets").toArray()) {
            book.sheets << s.toString();
        }
        book.maxRow = o.value("maxRow").toInt();
        book.maxColumn = o.value("maxColumn").toInt();
        for (const auto& m : o.value("merges").toArray()) {
            book.merges << m.toString();
        }
        book.columns = o.value("columns").toObject();
        book.rows = o.value("rows").toObject();
        book.cells = o.value("cells").toObject();
        books << book;
    }
    return books;
}

Book readBook(const QString& path) {
    const QList<Book> books = readBooks({path});
    return books.isEmpty() ? Book{} : books.front();
}

}  // namespace testsupport
