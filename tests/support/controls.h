#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace testsupport {

// A control of a window by its design name ("Text1(0)", "cmdOK"); fails the test when absent.
template <class T>
T* control(QWidget* window, const QString& name) {
    T* c = window->findChild<T*>(name);
    if (c == nullptr) {
        QTest::qFail(qPrintable(QStringLiteral("no control named %1").arg(name)), __FILE__,
                     __LINE__);
    }
    return c;
}

// A menu action by its item name.
inline QAction* action(QWidget* window, const QString& name) {
    return control<QAction>(window, name);
}

// Types text into the widget as the keyboard does, Chinese included.
inline void typeText(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Blanks a date picker as the user does: the whole date selected and a blank typed over it,
// which leaves the picker on its special value, its first day, shown blank.
inline void blankDate(QDateEdit* picker) {
    picker->setFocus();
    picker->selectAll();
    QTest::keyClick(picker, Qt::Key_Space);
}

// Text composed through the input method, as Chinese is typed. The platform's input method
// serves only controls that take its input.
inline void composeText(QWidget* control, const QString& text) {
    if (!control->testAttribute(Qt::WA_InputMethodEnabled)) {
        return;
    }
    QInputMethodEvent composed;
    composed.setCommitString(text);
    QApplication::sendEvent(control, &composed);
}

// Text dragged from elsewhere and dropped at the point, as the platform delivers it: the drop
// goes to the widget that took the drag in (a widget that takes no drops never sees it).
inline void dropText(QWidget* target, const QString& text, QPoint at) {
    QMimeData dropped;
    dropped.setText(text);
    QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
}

// Presses the button as an assistive tool does, through its accessibility interface, and waits
// for the click, which comes through the event loop. No modal box blocks such a press.
inline void pressAccessibly(QAbstractButton* button) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
    QVERIFY(face != nullptr && face->actionInterface() != nullptr);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(!clicked.isEmpty() || clicked.wait());
}

// Chooses the menu item as an assistive tool does, through its menu's accessibility interface:
// no modal window blocks it, and it acts at once.
inline void chooseAccessibly(QAction* item) {
    for (QObject* menu : item->associatedObjects()) {
        QAccessibleInterface* menuFace = QAccessible::queryAccessibleInterface(menu);
        for (int i = 0; menuFace != nullptr && i < menuFace->childCount(); ++i) {
            QAccessibleInterface* face = menuFace->child(i);
            if (face != nullptr && face->object() == item && face->actionInterface() != nullptr) {
                face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                return;
            }
        }
    }
    QFAIL(qPrintable(QStringLiteral("no menu offers %1").arg(item->objectName())));
}

// The texts of the list's items, in order.
inline QStringList items(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) {
        out << list->item(i)->text();
    }
    return out;
}

// The texts of the combo box's items, in order.
inline QStringList items(const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) {
        out << combo->itemText(i);
    }
    return out;
}

}  // namespace testsupport
