#pragma once

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "fixture_db.h"

// A delete pressed with the keyboard, then Enter pressed again and again, and held: the delete's
// question is answered once, and no key pressed after the delete starts another one, closes the
// window or brings a message again: the list the record was deleted from keeps the focus.
namespace testsupport {

// Rows are written with named fields, in the order declared.
struct HeldEnterRow {
    QString name;
    std::function<void(FixtureDb&)> fixture;
    // Opens the window and shows the record the user deletes, as the user does.
    std::function<QWidget*()> open;
    // Another console's write after the window opened, before the delete: it removes or renames
    // the record the window shows, and the delete finds it gone.
    QString meanwhile = {};
    std::function<QAbstractButton*(QWidget*)> remove;
    // Every record the delete could take, one text a record: exactly `deletes` go.
    QString records;
    // What the delete shows, in order, each answered 是 (an information box takes it as 确定);
    // empty for a delete that asks nothing.
    QStringList messages = {};
    // 0 for a delete that is refused.
    int deletes = 1;
    // The control that takes the focus after the delete, where the window lists its records in
    // none: otherwise the list, grid or tree does.
    std::function<QWidget*(QWidget*)> focus = {};
    // A save the user presses after the held Enter, with what it shows (each answered 是): it
    // stores nothing the held Enter typed. Null: none is pressed.
    std::function<QAbstractButton*(QWidget*)> save = {};
    QStringList saveMessages = {};
};

// The rows, one function per area: the src folder of the window the row names.
QList<HeldEnterRow> heldEnterOrganization();
QList<HeldEnterRow> heldEnterAccounts();
QList<HeldEnterRow> heldEnterApprovals();
QList<HeldEnterRow> heldEnterSeals();
QList<HeldEnterRow> heldEnterDocuments();
QList<HeldEnterRow> heldEnterCharges();
QList<HeldEnterRow> heldEnterContracts();
QList<HeldEnterRow> heldEnterBudget();

}  // namespace testsupport
