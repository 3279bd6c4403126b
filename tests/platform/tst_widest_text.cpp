#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/widest_text.h"
#include "suite.h"

Q_DECLARE_METATYPE(QFont)

class TestWidestText : public QObject {
    Q_OBJECT

private slots:
    // Two fonts QFont::key() does not tell apart, whose glyphs differ in width: the texts are
    // first compared in one, then in the other. The first text is the wider in the first font,
    // the second the wider in the second.
    void fontsThatSetGlyphsOtherwiseKeepTheirOwnWidths_data() {
        QTest::addColumn<QFont>("first");
        QTest::addColumn<QFont>("second");
        QTest::addColumn<QString>("narrow");
        QTest::addColumn<QString>("wide");

        // Without the list of families, a face missing here falls back to another.
        const QFont alone(QStringLiteral("微软雅黑"), 9);
        QFont listed = alone;
        listed.setFamilies({QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei"),
                            QStringLiteral("WenQuanYi Micro Hei")});
        QTest::newRow("families after the first")
            << alone << listed << QString(10, QLatin1Char('+')) << QString(16, QLatin1Char('|'));

        QFont full(QStringLiteral("DejaVu Sans"), 9);
        full.setHintingPreference(QFont::PreferFullHinting);
        QFont unhinted = full;
        unhinted.setHintingPreference(QFont::PreferNoHinting);
        QTest::newRow("hinting") << full << unhinted << QString(20, QLatin1Char('m'))
                                 << QString(76, QLatin1Char('i'));
    }
    void fontsThatSetGlyphsOtherwiseKeepTheirOwnWidths() {
        QFETCH(QFont, first);
        QFETCH(QFont, second);
        QFETCH(QString, narrow);
        QFETCH(QString, wide);
        QVERIFY(QFontMetricsF(second).horizontalAdvance(wide) >
                QFontMetricsF(second).horizontalAdvance(narrow));

        platform::WidestText before(first);
        before.add(narrow);
        before.add(wide);
        QCOMPARE(before.widest(), std::optional<QString>(narrow));

        platform::WidestText texts(second);
        texts.add(narrow);
        for (int i = 0; i < 10; ++i) {
            texts.add(wide);
        }
        QCOMPARE(texts.widest(), std::optional<QString>(wide));
    }

    // QFontMetrics shows a text half a pixel or more past a whole pixel one pixel wider: at room
    // for the whole pixels alone it is of interest, however little past the half it lies; a
    // ligature is set narrower than its letters kern pair by pair.
    void textsShownWiderThanTheRoom_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wider");
        QTest::newRow("half a pixel past") << "00c" << true;
        QTest::newRow("two thirds past") << "2026/03/09" << true;
        QTest::newRow("just short of the next pixel") << "0AC" << true;
        QTest::newRow("ligature") << "fff" << true;
        QTest::newRow("a third past") << "2026-03-09" << false;
    }
    void textsShownWiderThanTheRoom() {
        QFETCH(QString, text);
        QFETCH(bool, wider);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(10.5);
        const int room = static_cast<int>(std::floor(QFontMetricsF(font).horizontalAdvance(text)));
        QCOMPARE(QFontMetrics(font).horizontalAdvance(text) > room, wider);

        platform::WidestText texts(font, room);
        texts.add(QStringLiteral("0"));
        texts.add(text);
        QCOMPARE(texts.widest(), wider ? std::optional<QString>(text) : std::nullopt);
    }
};

QELMORA_TEST_SUITE(TestWidestText)
#include "tst_widest_text.moc"
