/*
 * Tests the platform's date helpers: reading dates the user types, reading dates as stored,
 * choosing what to write back, and comparing an end date with the clock's today. Each test is
 * driven by rows built with a small lambda, which gives the text or stored value and the expected
 * ISO date or written value. The clock is replaced in one test and reset in cleanup.
 */
#include <QDate>
#include <QDateTime>
#include <QTest>

#include "platform/clock.h"
#include "platform/dates.h"
#include "suite.h"

class TestDates : public QObject {
    Q_OBJECT

private slots:
    // cleanup runs after every test function, so a fixed clock never leaks into the next one.
    void cleanup() { platform::setClock({}); }

    // The rows accept only a four-digit year with one kind of separator, dashes or slashes, with
    // or without leading zeros and with blanks around. They reject impossible calendar days, mixed
    // separators, a two-digit year, any trailing text and a three-digit day.
    void readsTypedDates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("iso");
        const auto row = [](const char* name, const QString& text, const QString& iso) {
            QTest::newRow(name) << text << iso;
        };
        row("dashes", QStringLiteral("2009-01-05"), QStringLiteral("2009-01-05"));
        row("dashes without zeros", QStringLiteral("2009-1-5"), QStringLiteral("2009-01-05"));
        row("slashes", QStringLiteral("2009/1/5"), QStringLiteral("2009-01-05"));
        row("slashes with zeros", QStringLiteral("2009/12/31"), QStringLiteral("2009-12-31"));
        row("blanks around", QStringLiteral(" 2009-1-5 "), QStringLiteral("2009-01-05"));
        row("leap day", QStringLiteral("2008-2-29"), QStringLiteral("2008-02-29"));
        row("no such day", QStringLiteral("2009-02-30"), QString());
        row("no leap day", QStringLiteral("2009-2-29"), QString());
        row("month 13", QStringLiteral("2009-13-01"), QString());
        row("day 0", QStringLiteral("2009-01-00"), QString());
        row("mixed separators", QStringLiteral("2009-1/5"), QString());
        row("two-digit year", QStringLiteral("09-1-5"), QString());
        row("letters", QStringLiteral("abc"), QString());
        row("empty", QString(), QString());
        row("with a time", QStringLiteral("2009-01-05 10:00:00"), QString());
        row("quote", QStringLiteral("2009-01-05' OR '1'='1"), QString());
        row("three-digit day", QStringLiteral("2009-01-005"), QString());
    }

    void readsTypedDates() {
        QFETCH(QString, text);
        QFETCH(QString, iso);
        // IsDate, IsoDateOf and DateOf must agree: an empty expected ISO string means all three
        // reject the text.
        QCOMPARE(platform::IsDate(text), !iso.isEmpty());
        QCOMPARE(platform::IsoDateOf(text).value_or(QString()), iso);
        if (!iso.isEmpty()) {
            QCOMPARE(platform::IsoDate(*platform::DateOf(text)), iso);
        }
    }

    // Dates as either engine returns them: text on the embedded database, date values on SQL
    // Server (shown as "yyyy-MM-ddTHH:mm:ss" when read as text).
    void readsStoredDates_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("shown");
        const auto row = [](const char* name, const QVariant& stored, const QString& iso,
                            const QString& shown) {
            QTest::newRow(name) << stored << iso << shown;
        };
        const QString d = QStringLiteral("2009-01-05");
        row("ISO text", d, d, d);
        row("typed text", QStringLiteral("2009/1/5"), d, d);
        row("text with a time", QStringLiteral("2009-01-05 10:20:30"), d, d);
        row("text with a T time", QStringLiteral("2009-01-05T00:00:00"), d, d);
        row("text with milliseconds", QStringLiteral("2009-01-05T00:00:00.000"), d, d);
        row("padded text", QStringLiteral(" 2009-01-05 "), d, d);
        row("before 1900", QStringLiteral("1899-12-31"), QStringLiteral("1899-12-31"),
            QStringLiteral("1899-12-31"));
        row("date value", QDate(2009, 1, 5), d, d);
        row("date and time value", QDateTime(QDate(2009, 1, 5), QTime(13, 0)), d, d);
        row("date value before 1900", QDate(1899, 12, 31), QStringLiteral("1899-12-31"),
            QStringLiteral("1899-12-31"));
        // Null variants of a given type read as no date and are shown as empty text.
        row("NULL", QVariant(QMetaType::fromType<QString>()), QString(), QString());
        row("NULL date", QVariant(QMetaType::fromType<QDate>()), QString(), QString());
        row("no such day", QStringLiteral("2009-02-30"), QString(), QStringLiteral("2009-02-30"));
        row("a time alone", QStringLiteral("10:20:30"), QString(), QStringLiteral("10:20:30"));
        row("a word after the date", QStringLiteral("2009-01-05 abc"), QString(),
            QStringLiteral("2009-01-05 abc"));
        row("letters", QStringLiteral("abc"), QString(), QStringLiteral("abc"));
        row("a number", QVariant(20090105), QString(), QStringLiteral("20090105"));
    }

    void readsStoredDates() {
        QFETCH(QVariant, stored);
        QFETCH(QString, iso);
        QFETCH(QString, shown);
        const std::optional<QDate> date = platform::StoredDateOf(stored);
        QCOMPARE(date ? platform::IsoDate(*date) : QString(), iso);
        QCOMPARE(platform::StoredDateText(stored), shown);
    }

    // A date the user left as stored goes back as stored; any other is written as a date.
    void dateToStoreKeepsTheStoredFormOfTheSameDate_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QVariant>("written");
        const QDate d(2009, 1, 5);
        const QVariant nullDate(QMetaType::fromType<QDate>());
        const auto row = [](const char* name, const QVariant& stored, const QDate& date,
                            const QVariant& written) {
            QTest::newRow(name) << stored << date << written;
        };
        const QVariant withTime(QStringLiteral("2009-01-05T10:20:30.000"));
        row("the same day with a time", withTime, d, withTime);
        row("the same day typed", QStringLiteral("2009/1/5"), d, QStringLiteral("2009/1/5"));
        const QVariant value(QDateTime(d, QTime(13, 0)));
        row("the same day as a value", value, d, value);
        row("another day", withTime, d.addDays(1), d.addDays(1));
        row("over NULL", nullDate, d, d);
        row("over no date", QStringLiteral("不详"), d, d);
        row("no date over a date", withTime, QDate(), nullDate);
        row("no date over NULL", nullDate, QDate(), nullDate);
    }

    void dateToStoreKeepsTheStoredFormOfTheSameDate() {
        QFETCH(QVariant, stored);
        QFETCH(QDate, date);
        QFETCH(QVariant, written);
        // An invalid QDate in the row stands for no date and is passed as nullopt.
        const QVariant got =
            platform::DateToStore(date.isValid() ? std::optional(date) : std::nullopt, stored);
        // Type and nullness are compared on their own, so a null QDate is told apart from a null
        // of another type and from a valid value.
        QCOMPARE(got.metaType(), written.metaType());
        QCOMPARE(got.isNull(), written.isNull());
        QCOMPARE(got, written);
    }

    // An end counts as reached when it falls on or before today. Blank text never counts, and each
    // stored or typed form of today counts.
    void endReachedComparesWithTodayOfTheClock_data() {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("reached");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("blanks") << QStringLiteral("  ") << false;
        QTest::newRow("yesterday") << QStringLiteral("2026-03-08") << true;
        QTest::newRow("today") << QStringLiteral("2026-03-09") << true;
        QTest::newRow("today as typed") << QStringLiteral("2026/3/9") << true;
        QTest::newRow("today with a time") << QStringLiteral("2026-03-09 00:00:00") << true;
        QTest::newRow("today as a date value shows")
            << QStringLiteral("2026-03-09T00:00:00.000") << true;
        QTest::newRow("tomorrow") << QStringLiteral("2026-03-10") << false;
        QTest::newRow("tomorrow as typed") << QStringLiteral("2026/3/10") << false;
        QTest::newRow("far future") << QStringLiteral("2099-12-31") << false;
    }

    void endReachedComparesWithTodayOfTheClock() {
        QFETCH(QString, end);
        QFETCH(bool, reached);
        // The clock stops at the last second of 9 March 2026, so 2026-03-10 is not yet reached
        // even one second before midnight. TodayText takes only the clock's date.
        platform::setClock([] { return QDateTime(QDate(2026, 3, 9), QTime(23, 59, 59)); });
        QCOMPARE(platform::TodayText(), QStringLiteral("2026-03-09"));
        QCOMPARE(platform::EndReached(end), reached);
    }
};

QELMORA_TEST_SUITE(TestDates)
#include "tst_dates.moc"
