#include <QDate>
#include <QDateTime>
#include <QTest>

#include "platform/clock.h"
#include "platform/dates.h"
#include "suite.h"

class TestDates : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { platform::setClock({}); }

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
        QCOMPARE(platform::IsDate(text), !iso.isEmpty());
        QCOMPARE(platform::IsoDateOf(text).value_or(QString()), iso);
        if (!iso.isEmpty()) {
            QCOMPARE(platform::IsoDate(*platform::DateOf(text)), iso);
        }
    }

    void endReachedComparesWithTodayOfTheClock_data() {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("reached");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("blanks") << QStringLiteral("  ") << false;
        QTest::newRow("yesterday") << QStringLiteral("2026-03-08") << true;
        QTest::newRow("today") << QStringLiteral("2026-03-09") << true;
        QTest::newRow("today as typed") << QStringLiteral("2026/3/9") << true;
        QTest::newRow("today with a time") << QStringLiteral("2026-03-09 00:00:00") << true;
        QTest::newRow("tomorrow") << QStringLiteral("2026-03-10") << false;
        QTest::newRow("tomorrow as typed") << QStringLiteral("2026/3/10") << false;
        QTest::newRow("far future") << QStringLiteral("2099-12-31") << false;
    }

    void endReachedComparesWithTodayOfTheClock() {
        QFETCH(QString, end);
        QFETCH(bool, reached);
        platform::setClock([] { return QDateTime(QDate(2026, 3, 9), QTime(23, 59, 59)); });
        QCOMPARE(platform::TodayText(), QStringLiteral("2026-03-09"));
        QCOMPARE(platform::EndReached(end), reached);
    }
};

QELMORA_TEST_SUITE(TestDates)
#include "tst_dates.moc"
