#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <tuple>

#include "suite.h"

#include "controls.h"
#include "platform/key_rules.h"
#include "platform/rich_text_box.h"
#include "platform/rtf_codec.h"

// Every way text reaches a box besides plain typing.
enum class Way { AltGr, InputMethod, CtrlV, MenuPaste, MiddleClick, Drop };
Q_DECLARE_METATYPE(Way)

namespace {

// Digits, but no "0" in front.
bool digitsWithoutLeadingZero(QChar typed, const QString&, int caret) {
    return typed.isDigit() && !(typed == QLatin1Char('0') && caret == 0);
}

// Digits, and Backspace and Enter, which a number box's rule passes as keys.
bool digitsAndEditingKeys(QChar typed, const QString&, int) {
    return typed.isDigit() || typed == QLatin1Char('\b') || typed == QLatin1Char('\r');
}

// Opens the widget's context menu as the right button does and triggers the action whose
// caption (before its shortcut) is the given one, when the menu holds it enabled. Works for a
// menu shown modal as well as for one that pops up.
bool triggerMenuAction(QWidget* target, const QString& caption) {
    bool done = false;
    bool triggered = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu != nullptr) {
            for (QAction* a : menu->actions()) {
                if (a->text().section(QLatin1Char('\t'), 0, 0) == caption && a->isEnabled()) {
                    a->trigger();
                    triggered = true;
                    break;
                }
            }
            menu->close();
        }
        done = true;
    });
    const QPoint at(2, target->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    if (!QTest::qWaitFor([&] { return done; })) {
        QTest::qFail("the context menu never opened", __FILE__, __LINE__);
    }
    return triggered;
}

// Puts the text into the box the given way, at the point (in the coordinates of the widget
// that takes the mouse) for the mouse ways.
void deliver(QWidget* box, QWidget* mouseTarget, Way way, const QString& text, QPoint at,
             const QString& pasteCaption) {
    switch (way) {
        case Way::AltGr:
            for (const QChar c : text) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::ControlModifier | Qt::AltModifier,
                                QString(c));
                QApplication::sendEvent(box, &press);
            }
            break;
        case Way::InputMethod:
            testsupport::composeText(box, text);
            break;
        case Way::CtrlV:
            QApplication::clipboard()->setText(text);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            break;
        case Way::MenuPaste:
            QApplication::clipboard()->setText(text);
            triggerMenuAction(mouseTarget, pasteCaption);
            break;
        case Way::MiddleClick:
            QApplication::clipboard()->setText(text, QClipboard::Selection);
            QTest::mouseClick(mouseTarget, Qt::MiddleButton, {}, at);
            break;
        case Way::Drop:
            testsupport::dropText(mouseTarget, text, at);
            break;
    }
}

// The rich box's text with each protected stretch in [brackets].
QString protectedView(const platform::RichTextBox& box) {
    QString out;
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const bool p = it.fragment().charFormat().boolProperty(platform::rtf::kProtected);
            out += p ? QLatin1Char('[') + it.fragment().text() + QLatin1Char(']')
                     : it.fragment().text();
        }
    }
    return out.replace(QStringLiteral("]["), QString());
}

void selectIn(platform::RichTextBox& box, int from, int to) {
    QTextCursor c = box.textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    box.setTextCursor(c);
}

// "甲乙[丙丁]戊", shown, the cursor at the position.
void fillWithProtectedText(platform::RichTextBox& box, int cursor) {
    box.resize(300, 120);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.insertPlainText(QStringLiteral("甲乙丙丁戊"));
    selectIn(box, 2, 4);
    box.setSelProtected(true);
    selectIn(box, cursor, cursor);
    QCOMPARE(protectedView(box), QStringLiteral("甲乙[丙丁]戊"));
}

QString textControlCaption(const char* text) {
    return QCoreApplication::translate("QWidgetTextControl", text);
}

// The middle button pastes only where the platform keeps a selection clipboard.
bool noSelectionClipboard(Way way) {
    return way == Way::MiddleClick && !QApplication::clipboard()->supportsSelection();
}

}  // namespace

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
    }

    // Whichever way the text comes, the characters that pass go in, each as if typed in turn
    // where the caret (or the mouse) stands; a drop only where the box takes drops.
    void everyWayIsHeldToTheRule_data() {
        QTest::addColumn<Way>("way");
        QTest::addColumn<bool>("dropsOn");
        QTest::addColumn<QString>("after");
        QTest::newRow("Ctrl+Alt (AltGr)") << Way::AltGr << false << "705";
        QTest::newRow("input method") << Way::InputMethod << false << "705";
        QTest::newRow("Ctrl+V") << Way::CtrlV << false << "705";
        QTest::newRow("context menu paste") << Way::MenuPaste << false << "705";
        QTest::newRow("middle button") << Way::MiddleClick << false << "705";
        QTest::newRow("drop") << Way::Drop << false << "5";
        QTest::newRow("drop on a box that takes drops") << Way::Drop << true << "705";
    }
    void everyWayIsHeldToTheRule() {
        QFETCH(Way, way);
        QFETCH(bool, dropsOn);
        QFETCH(QString, after);
        if (noSelectionClipboard(way)) {
            QSKIP("no selection clipboard on this platform: the middle button pastes nothing");
        }
        QLineEdit box;
        platform::setKeyRule(&box, digitsWithoutLeadingZero);
        if (dropsOn) {
            box.setAcceptDrops(true);
        }
        box.resize(200, 30);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.setText(QStringLiteral("5"));
        box.setCursorPosition(0);
        const QPoint front(1, box.height() / 2);
        deliver(&box, &box, way, QStringLiteral("0x7 0"), front, QLineEdit::tr("&Paste"));
        QCOMPARE(box.text(), after);

        // Nothing that passes: the box is left as it was.
        box.selectAll();
        deliver(&box, &box, way, QStringLiteral("0a"), front, QLineEdit::tr("&Paste"));
        QCOMPARE(box.text(), after);
    }

    // Characters below the blank never go in, whichever way they come, even where the rule
    // passes them as keys.
    void controlCharactersNeverEnter_data() {
        QTest::addColumn<Way>("way");
        QTest::newRow("input method") << Way::InputMethod;
        QTest::newRow("Ctrl+V") << Way::CtrlV;
        QTest::newRow("context menu paste") << Way::MenuPaste;
        QTest::newRow("middle button") << Way::MiddleClick;
        QTest::newRow("drop on a box that takes drops") << Way::Drop;
    }
    void controlCharactersNeverEnter() {
        QFETCH(Way, way);
        if (noSelectionClipboard(way)) {
            QSKIP("no selection clipboard on this platform: the middle button pastes nothing");
        }
        QLineEdit box;
        platform::setKeyRule(&box, digitsAndEditingKeys);
        box.setAcceptDrops(true);
        box.resize(200, 30);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.setText(QStringLiteral("5"));
        box.setCursorPosition(0);
        deliver(&box, &box, way, QStringLiteral("1\r2\t3\b4\r\n"), QPoint(1, box.height() / 2),
                QLineEdit::tr("&Paste"));
        QCOMPARE(box.text(), QStringLiteral("12345"));
    }

    // Text the program puts in is not the user's: it is shown as it is.
    void theProgramsTextIsKept() {
        QLineEdit box;
        platform::setKeyRule(&box, digitsWithoutLeadingZero);
        box.setText(QStringLiteral("A-01"));
        QCOMPARE(box.text(), QStringLiteral("A-01"));
        box.setCursorPosition(4);
        testsupport::typeText(&box, QStringLiteral("x2"));
        QCOMPARE(box.text(), QStringLiteral("A-012"));
    }

    // A typed key the rule refuses is told to the window before the box changes; pasted text
    // loses its refused characters silently.
    void refusedKeysAreTold() {
        QLineEdit box;
        QString told;
        platform::setKeyRule(&box, digitsWithoutLeadingZero, [&](QChar refused) {
            told += refused;
            QCOMPARE(box.text(), QStringLiteral("1"));
        });
        testsupport::typeText(&box, QStringLiteral("1a"));
        QTest::keyClick(&box, Qt::Key_B, Qt::ControlModifier | Qt::AltModifier);
        QApplication::clipboard()->setText(QStringLiteral("c2"));
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box.text(), QStringLiteral("12"));
        QCOMPARE(told, QStringLiteral("ab"));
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

    // The rich box: no way puts text inside protected text; beside it, every way does (a drop
    // only where the box takes drops).
    void richBoxKeepsProtectedTextFromEveryWay_data() {
        QTest::addColumn<Way>("way");
        QTest::addColumn<bool>("dropsOn");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("after");
        const QList<std::tuple<const char*, Way, bool>> ways = {
            {"Ctrl+Alt (AltGr)", Way::AltGr, false},
            {"input method", Way::InputMethod, false},
            {"Ctrl+V", Way::CtrlV, false},
            {"context menu paste", Way::MenuPaste, false},
            {"middle button", Way::MiddleClick, false},
            {"drop on a box that takes drops", Way::Drop, true}};
        for (const auto& [name, way, dropsOn] : ways) {
            QTest::addRow("%s inside", name) << way << dropsOn << 3 << "甲乙[丙丁]戊";
            QTest::addRow("%s after", name) << way << dropsOn << 4 << "甲乙[丙丁]x戊";
        }
        QTest::newRow("drop") << Way::Drop << false << 4 << "甲乙[丙丁]戊";
    }
    void richBoxKeepsProtectedTextFromEveryWay() {
        QFETCH(Way, way);
        QFETCH(bool, dropsOn);
        QFETCH(int, cursor);
        QFETCH(QString, after);
        if (noSelectionClipboard(way)) {
            QSKIP("no selection clipboard on this platform: the middle button pastes nothing");
        }
        platform::RichTextBox box;
        if (dropsOn) {
            box.setAcceptDrops(true);
        }
        fillWithProtectedText(box, cursor);
        QTextCursor place(box.document());
        place.setPosition(cursor);
        deliver(&box, box.viewport(), way, QStringLiteral("x"), box.cursorRect(place).center(),
                textControlCaption("&Paste"));
        QCOMPARE(protectedView(box), after);
    }

    // The context menu removes no protected text either.
    void richBoxMenuRemovesNoProtectedText_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("after");
        QTest::newRow("cut over it") << "Cu&t" << 3 << "甲乙[丙丁]戊";
        QTest::newRow("delete over it") << "Delete" << 3 << "甲乙[丙丁]戊";
        QTest::newRow("cut beside it") << "Cu&t" << 4 << "甲乙[丙丁]";
        QTest::newRow("delete beside it") << "Delete" << 4 << "甲乙[丙丁]";
    }
    void richBoxMenuRemovesNoProtectedText() {
        QFETCH(QString, action);
        QFETCH(int, from);
        QFETCH(QString, after);
        platform::RichTextBox box;
        fillWithProtectedText(box, from);
        selectIn(box, from, 5);
        triggerMenuAction(box.viewport(), textControlCaption(action.toLatin1().constData()));
        QCOMPARE(protectedView(box), after);
    }
};

QELMORA_TEST_SUITE(TestKeyRules)
#include "tst_key_rules.moc"
