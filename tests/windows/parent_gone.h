#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

#include "fixture_db.h"

// A write of rows filed under another record's code, made while another console removes that
// record, or removes it and adds another under the same code.
namespace testsupport {

// Whether the other console's removal of the parent takes the rows filed under it as well.
enum class ChildRows { Stay, Removed };

// Rows are written with named fields, in the order declared.
struct ParentGone {
    QString name;
    std::function<void(FixtureDb&)> fixture;
    // Opens the window and shows the parent record as the user does.
    std::function<QWidget*()> open;
    // The other console's removal of the parent (with what goes with it), and its new record
    // under the same code.
    QStringList remove;
    QStringList addAgain;
    // The user's write of rows filed under the parent, after the other console's write.
    std::function<void(QWidget*)> write;
    // Every row filed under any parent: none may be added or changed.
    QString rows;
    // What the user is told.
    QString message;
    // Whether the window read its list again (no parent shown as before); empty: not checked.
    std::function<bool(QWidget*)> readAgain = {};
    // Questions the write asks before it finds the record gone, each answered 是.
    QStringList questions = {};
    // A second try after the message, with the controls that write under the parent: the
    // window asks nothing and writes nothing more. Empty: not tried.
    std::function<void(QWidget*)> again = {};
    // A delete, or a write whose relisting closes the frame that held the focus: afterwards
    // an enabled list of the window has the focus, where Enter deletes nothing (the list of
    // records, where the rows' list closed with their record).
    bool endsOnList = false;
};

// A row whose write is a delete.
inline ParentGone deleting(ParentGone c) {
    c.endsOnList = true;
    return c;
}

// A row whose relisting closes the frame the focus was in.
inline ParentGone closingItsFrame(ParentGone c) {
    c.endsOnList = true;
    return c;
}

// The rows, one function per area: the src folder of the window the row names. The
// catalogue (文件类型及名称设置) keeps its own.
QList<ParentGone> parentGoneOrganization();
QList<ParentGone> parentGoneAccounts();
QList<ParentGone> parentGoneApprovals();
QList<ParentGone> parentGoneDocuments();
QList<ParentGone> parentGoneCatalogue();
QList<ParentGone> parentGoneCharges();
QList<ParentGone> parentGoneContracts();
QList<ParentGone> parentGoneBudget();

}  // namespace testsupport
