#pragma once

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <functional>

#include "interaction_script.h"
#include "platform/flex_grid.h"
#include "platform/interaction.h"
#include "platform/text.h"
#include "window_rows.h"
#include "window_test.h"

// What the tables of editor windows share: the writes a user makes from an editor, and the
// check that a write changed only the records it should.
namespace testsupport {

// A write from the editor: what the user does, and the boxes it answers.
struct Write {
    QString name;
    std::function<void(QWidget*)> act;
    QList<Box> boxes = {};
    // Every row this write may add, change or remove, its record's key first; the editor's
    // records when empty.
    QString records = {};
    // A step's move: its neighbour may change with it, or nothing at an end of the list, so it
    // is tried only while a new step is entered.
    bool stepMove = false;
};

template <class W>
W* as(QWidget* w) {
    return dynamic_cast<W*>(w);
}

// The button's own click, whether or not it shows on screen (a button on a hidden tab).
inline void press(QAbstractButton* b) {
    b->click();
}

// The key of a grid row: the first word of a column.
inline auto column(int col) {
    return [col](platform::FlexGrid* g, int row) {
        return platform::FirstWord(g->TextMatrix(row, col));
    };
}

// The keys of the records before whose row is not found unchanged after.
inline QStringList changedKeys(const QStringList& before, const QStringList& after) {
    QStringList keys;
    for (const QString& row : before) {
        if (!after.contains(row)) {
            keys << row.section(QLatin1Char('|'), 0, 0);
        }
    }
    keys.removeDuplicates();
    return keys;
}

// The keys of the rows added, changed or removed.
inline QStringList touchedKeys(const QStringList& before, const QStringList& after) {
    QStringList keys = changedKeys(before, after);
    for (const QString& row : after) {
        if (!before.contains(row)) {
            keys << row.section(QLatin1Char('|'), 0, 0);
        }
    }
    keys.removeDuplicates();
    return keys;
}

using KeysOf = QStringList (*)(const QStringList& before, const QStringList& after);

// Whether every box queued for a write must come: a write refused early shows fewer.
enum class Boxes { AllShown, AnyShown };

// Answers the write's boxes, makes it, and checks that of its records (the editor's `records`
// where it names none) only the rows of `keys` changed, as `keysOf` tells. The caller checks
// QTest::currentTestFailed() before going on.
inline void writeChangesOnly(InteractionScript& script, QWidget* w, const Write& write,
                             const QString& records, const QStringList& keys,
                             Boxes boxes = Boxes::AllShown, KeysOf keysOf = changedKeys) {
    const QString written = write.records.isEmpty() ? records : write.records;
    const QStringList before = table(written);
    expectBoxes(script, write.boxes);
    write.act(w);
    if (QTest::currentTestFailed()) {
        return;
    }
    if (boxes == Boxes::AllShown) {
        QCOMPARE(script.pending(), 0);
    }
    QCOMPARE(keysOf(before, table(written)), keys);
}

}  // namespace testsupport
