/*
 * Checks the platform readers that turn user text into numbers: a double with optional thousands
 * separators, a 64-bit whole number made of digits only, and an exact decimal string together with
 * its value rounded to two places. Each test is data-driven. A small row lambda fills the columns,
 * and the test slot reads each row with QFETCH and compares what the reader gives, or that it
 * gives nothing. Rejection comes back as an empty std::optional, never as a zero.
 */
#include <QTest>
#include <limits>
#include <optional>

#include "platform/number.h"
#include "suite.h"

class TestNumber : public QObject {
    Q_OBJECT

private slots:
    void readsWhatTheDesignCallsANumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<double>("value");
        // Builds one data row with a name, an input text, whether it should read as a number, and
        // the expected value, which is only checked for numeric rows.
        const auto row = [](const char* name, const QString& text, bool numeric, double value) {
            QTest::newRow(name) << text << numeric << value;
        };
        row("integer", QStringLiteral("12"), true, 12);
        // Spaces and tabs around the number are ignored, but a blank inside it is refused further
        // down.
        row("blanks around", QStringLiteral(" 12 "), true, 12);
        row("tab around", QStringLiteral("\t3\t"), true, 3);
        // A comma counts as a thousands separator only between groups of exactly three digits
        // before any decimal point, as in "-1,234,567.5". The refused rows below test each way a
        // comma can break that pattern.
        row("thousands", QStringLiteral("1,000"), true, 1000);
        row("thousands and decimals", QStringLiteral("-1,234,567.5"), true, -1234567.5);
        row("trailing point", QStringLiteral("1."), true, 1);
        row("leading point", QStringLiteral(".5"), true, 0.5);
        row("plus sign", QStringLiteral("+7"), true, 7);
        // An exponent is accepted, but hexadecimal, NaN and infinity in any spelling are not.
        row("exponent", QStringLiteral("1e3"), true, 1000);
        row("empty", QString(), false, 0);
        row("blank", QStringLiteral("   "), false, 0);
        row("nan", QStringLiteral("nan"), false, 0);
        row("NaN", QStringLiteral("NaN"), false, 0);
        row("inf", QStringLiteral("inf"), false, 0);
        row("minus inf", QStringLiteral("-inf"), false, 0);
        row("infinity", QStringLiteral("infinity"), false, 0);
        // 1e999 overflows a double, so it is refused rather than read as infinity.
        row("beyond double", QStringLiteral("1e999"), false, 0);
        row("double sign", QStringLiteral("--1"), false, 0);
        row("point alone", QStringLiteral("."), false, 0);
        row("sign alone", QStringLiteral("-"), false, 0);
        row("thousands before decimals", QStringLiteral("12,345.6"), true, 12345.6);
        row("negative thousands", QStringLiteral("-1,234,567"), true, -1234567);
        row("three-digit first group", QStringLiteral("123,456"), true, 123456);
        // A comma elsewhere is a decimal comma or a slip, never a separator to drop.
        row("decimal comma", QStringLiteral("0,6"), false, 0);
        row("decimal comma above one", QStringLiteral("1,5"), false, 0);
        row("group of two", QStringLiteral("1,00"), false, 0);
        row("group of four", QStringLiteral("1,0000"), false, 0);
        row("short middle group", QStringLiteral("1,00,000"), false, 0);
        row("first group of four", QStringLiteral("1234,567"), false, 0);
        // The group before the first comma may not start with zero, so "0,600" is refused even
        // though a group of three digits follows.
        row("zero before a group", QStringLiteral("0,600"), false, 0);
        row("leading comma", QStringLiteral(",100"), false, 0);
        row("trailing comma", QStringLiteral("100,"), false, 0);
        row("trailing comma after a group", QStringLiteral("1,000,"), false, 0);
        row("comma after point", QStringLiteral("1.000,5"), false, 0);
        row("comma in the decimals", QStringLiteral("1.000,500"), false, 0);
        row("comma in the exponent", QStringLiteral("1e1,000"), false, 0);
        row("blank inside", QStringLiteral("1 000"), false, 0);
        row("hex", QStringLiteral("0x10"), false, 0);
        row("letters after", QStringLiteral("12元"), false, 0);
        // Only ASCII digits count; full-width digits are refused.
        row("full-width digits", QStringLiteral("１２"), false, 0);
    }

    void readsWhatTheDesignCallsANumber() {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QFETCH(double, value);
        // NumberOf and IsNumeric must agree on every row, and the value is compared only when the
        // text was accepted.
        const std::optional<double> read = platform::NumberOf(text);
        QCOMPARE(read.has_value(), numeric);
        QCOMPARE(platform::IsNumeric(text), numeric);
        if (numeric) {
            QCOMPARE(*read, value);
        }
    }

    void readsAWholeNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<qint64>("value");
        const auto row = [](const char* name, const QString& text, std::optional<qint64> value) {
            // A row with no expected value becomes whole = false with a value of 0, so
            // std::nullopt marks the texts IntegerOf must refuse.
            QTest::newRow(name) << text << value.has_value() << value.value_or(0);
        };
        row("integer", QStringLiteral("12"), 12);
        row("blanks around", QStringLiteral(" 12 "), 12);
        row("plus sign", QStringLiteral("+7"), 7);
        row("minus sign", QStringLiteral("-7"), -7);
        // Leading zeros are read as decimal: "007" is 7.
        row("leading zeros", QStringLiteral("007"), 7);
        row("beyond 32 bits", QStringLiteral("4294967296"), Q_INT64_C(4294967296));
        // Both ends of the qint64 range are accepted, and 9223372036854775808, one above the
        // largest, is refused instead of wrapping.
        row("largest", QStringLiteral("9223372036854775807"), Q_INT64_C(9223372036854775807));
        row("smallest", QStringLiteral("-9223372036854775808"), std::numeric_limits<qint64>::min());
        row("beyond 64 bits", QStringLiteral("9223372036854775808"), std::nullopt);
        row("empty", QString(), std::nullopt);
        row("blank", QStringLiteral("  "), std::nullopt);
        // A decimal point, even one with nothing after it, makes the text no whole number,
        // although NumberOf accepts "1.".
        row("decimal", QStringLiteral("1.5"), std::nullopt);
        row("trailing point", QStringLiteral("1."), std::nullopt);
        // Identities and key-filtered boxes hold digits only: no comma is read, placed or not.
        row("thousands", QStringLiteral("1,000"), std::nullopt);
        row("decimal comma", QStringLiteral("0,6"), std::nullopt);
        row("comma between digits", QStringLiteral("1,5"), std::nullopt);
        row("leading comma", QStringLiteral(",100"), std::nullopt);
        row("trailing comma", QStringLiteral("100,"), std::nullopt);
        row("exponent", QStringLiteral("1e3"), std::nullopt);
        row("double sign", QStringLiteral("--1"), std::nullopt);
        row("sign alone", QStringLiteral("-"), std::nullopt);
        row("blank inside", QStringLiteral("1 2"), std::nullopt);
        row("nan", QStringLiteral("nan"), std::nullopt);
        row("inf", QStringLiteral("inf"), std::nullopt);
        row("hex", QStringLiteral("0x10"), std::nullopt);
        row("full-width digits", QStringLiteral("１２"), std::nullopt);
    }

    void readsAWholeNumber() {
        QFETCH(QString, text);
        QFETCH(bool, whole);
        QFETCH(qint64, value);
        const std::optional<qint64> read = platform::IntegerOf(text);
        QCOMPARE(read.has_value(), whole);
        if (whole) {
            QCOMPARE(*read, value);
        }
    }

    // The digits an exact numeric column stores, every one kept where a double keeps 15 to
    // 17, and the same rounded to the cent half away from zero, as an amount is shown.
    void readsTheDigitsOfANumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decimal");  // empty: no number
        QTest::addColumn<QString>("cents");
        const auto row = [](const char* name, const char* text, const char* decimal,
                            const char* cents) {
            // The input is decoded as UTF-8 so rows can hold non-Latin text, while the expected
            // strings are plain ASCII.
            QTest::newRow(name) << QString::fromUtf8(text) << QString::fromLatin1(decimal)
                                << QString::fromLatin1(cents);
        };
        row("integer", "12", "12", "12.00");
        // The result keeps the digits as written, including a trailing zero like the one in
        // "1234.50", and drops only separators, blanks and a plus sign.
        row("separators and blanks", " 1,234.50 ", "1234.50", "1234.50");
        row("plus sign", "+7", "7", "7.00");
        // A missing leading zero is supplied, giving "-0.5", and a trailing point is dropped,
        // giving "5".
        row("leading point", "-.5", "-0.5", "-0.50");
        row("trailing point", "5.", "5", "5.00");
        row("amount beyond a double", "99999999999999.99", "99999999999999.99",
            "99999999999999.99");
        // Eighteen significant digits, more than a double holds exactly, come back unchanged.
        row("18 digits", "100000000000000001", "100000000000000001", "100000000000000001.00");
        // Half a cent rounds away from zero on both sides: 2.005 gives 2.01 and -2.005 gives
        // -2.01.
        row("half a cent up", "2.005", "2.005", "2.01");
        row("half a cent down", "-2.005", "-2.005", "-2.01");
        row("below half a cent", "2.0049", "2.0049", "2.00");
        // 99.995 rounds up its last kept digit, the carry runs into the whole part, and the result
        // is 100.00.
        row("carry into the whole", "99.995", "99.995", "100.00");
        // -0.004 rounds to zero, and the result is written "0.00" without a minus sign.
        row("rounded to zero", "-0.004", "-0.004", "0.00");
        // The exponent is applied to the digits, so "1.5e3" becomes "1500" and "1e-2" becomes
        // "0.01".
        row("exponent", "1.5e3", "1500", "1500.00");
        row("negative exponent", "1e-2", "0.01", "0.01");
        row("decimal comma", "1,5", "", "");
        row("words", "五千", "", "");
        row("infinity", "inf", "", "");
        row("empty", "", "", "");
    }

    void readsTheDigitsOfANumber() {
        QFETCH(QString, text);
        QFETCH(QString, decimal);
        QFETCH(QString, cents);
        // value_or maps a refused text to an empty string, which is how the data rows mark no
        // number.
        QCOMPARE(platform::DecimalOf(text).value_or(QString()), decimal);
        QCOMPARE(platform::FixedDecimalOf(text, 2).value_or(QString()), cents);
    }
};

QELMORA_TEST_SUITE(TestNumber)
#include "tst_number.moc"
