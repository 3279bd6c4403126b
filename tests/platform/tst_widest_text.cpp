#include <QFont>
#include <QFontMetricsF>
#include <QTest>
#include <algorithm>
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
};

QELMORA_TEST_SUITE(TestWidestText)
#include "tst_widest_text.moc"
