#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Exported workbooks read back as a spreadsheet program sees them (openpyxl, through the
// system's python). Reading starts a process: read every workbook of a test function at once.
namespace testsupport {

struct Book {
    QStringList sheets;
    int maxRow = 0;
    int maxColumn = 0;
    QStringList merges;
    QJsonObject columns;
    QJsonObject rows;
    QJsonObject cells;

    QJsonObject cell(const QString& name) const { return cells.value(name).toObject(); }
    QVariant value(const QString& name) const { return cell(name).value("value").toVariant(); }
    // "n" for a number, "s" for a text.
    QString type(const QString& name) const { return cell(name).value("type").toString(); }
    QString numberFormat(const QString& name) const {
        return cell(name).value("numberFormat").toString();
    }
    // "B5|n|1234.5|0.00_ ": the cell's name, type ("n" a number, "s" a text), value and
    // number format; a blank cell has neither type nor value: "B6||@".
    QString summary(const QString& name) const;
};

// The first sheet of each workbook, in the order of paths. A workbook that cannot be read
// records a test failure and yields no books.
QList<Book> readBooks(const QStringList& paths);
Book readBook(const QString& path);

}  // namespace testsupport
