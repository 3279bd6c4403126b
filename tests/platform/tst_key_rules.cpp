#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "suite.h"

#include "controls.h"
#include "platform/key_rules.h"

// Digits, but no "0" in front.
bool digitsWithoutLeadingZero(QChar typed, const QString&, int caret) {
    return typed.isDigit() && !(typed == QLatin1Char('0') && caret == 0);
}

class TestKeyRules : public QObject {
    Q_OBJECT

private slots:
    void typedPastedAndComposed_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("composed");
        QTest::addColumn<QString>("after");
        QTest::newRow("typed") << "" << 0 << "0a1 0"
                               << ""
                               << ""
                               << "10";
        QTest::newRow("pasted in front") << "5" << 0 << ""
                                         << "0x70 "
                                         << ""
                                         << "705";
        QTest::newRow("pasted behind") << "5" << 1 << ""
                                       << "0x"
                                       << ""
                                       << "50";
        QTest::newRow("composed") << "" << 0 << ""
                                  << ""
                                  << "一2三0"
                                  << "20";
    }

    void typedPastedAndComposed() {
        QFETCH(QString, before);
        QFETCH(int, caret);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, composed);
        QFETCH(QString, after);
        QLineEdit box;
        platform::setKeyRule(&box, digitsWithoutLeadingZero);
        box.setText(before);
        box.setCursorPosition(caret);
        testsupport::typeText(&box, typed);
        if (!pasted.isEmpty()) {
            QApplication::clipboard()->setText(pasted);
            QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        }
        testsupport::composeText(&box, composed);
        QCOMPARE(box.text(), after);
        QVERIFY(!box.acceptDrops());
    }

    // Backspace and the keys that type nothing keep working; a read-only box takes no paste.
    void editingKeysPass() {
        QLineEdit box;
        platform::setKeyRule(&box, digitsWithoutLeadingZero);
        box.setText(QStringLiteral("123"));
        QTest::keyClick(&box, Qt::Key_Backspace);
        QTest::keyClick(&box, Qt::Key_Home);
        QTest::keyClick(&box, Qt::Key_Delete);
        QCOMPARE(box.text(), QStringLiteral("2"));
        box.setReadOnly(true);
        QApplication::clipboard()->setText(QStringLiteral("9"));
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box.text(), QStringLiteral("2"));
    }
};

QELMORA_TEST_SUITE(TestKeyRules)
#include "tst_key_rules.moc"
