#pragma once

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

#include "fixture_db.h"

// A path where the window's code, not the user, would choose the row that a button acting
// without a question (删除, ↑/↓, a post's 取消) acts on: a delete of a row or of the list's
// record, an add given up, a list read again because a record was gone.
namespace testsupport {

// Rows are written with named fields, in the order declared.
struct CodeChosenRow {
    QString name;
    std::function<void(FixtureDb&)> fixture;
    // Opens the window and shows a record as the user does.
    std::function<QWidget*()> open;
    // The code's path, after which nothing the user picked is shown. It may write through the
    // other console (db) first, as when a record is found gone.
    std::function<void(QWidget*, FixtureDb&)> path;
    // The list the rows are picked from.
    std::function<QWidget*(QWidget*)> list;
    // The buttons that act on a row without asking.
    std::function<QList<QAbstractButton*>(QWidget*)> buttons;
    // Every row those buttons could delete, move or remove.
    QString rows;
    // What the path shows, in order, each answered 是 (an information box takes it as 确定).
    QStringList messages = {};
    // The delete among those buttons, or none; pressed where something left it on, it still
    // deletes no row the user did not pick.
    std::function<QAbstractButton*(QWidget*)> remove = {};
    // What that delete says when it finds nothing to delete, where it says something.
    QString removeSays = {};
    // The window reads its list again while it waits for the pick (when it is activated, by
    // 刷新); none where nothing does.
    std::function<void(QWidget*)> readAgain = {};
    // After the path, a row added as the user adds one (新增, the boxes filled, 保存): the rows
    // gain that one and keep every other, and nothing more is shown. Empty: not tried.
    std::function<void(QWidget*)> thenAdd = {};
};

// The rows, one function per area: the src folder of the window the row names. The catalogue
// (文件类型及名称设置) keeps its own.
QList<CodeChosenRow> codeChosenOrganization();
QList<CodeChosenRow> codeChosenApprovals();
QList<CodeChosenRow> codeChosenDocuments();
QList<CodeChosenRow> codeChosenCatalogue();
QList<CodeChosenRow> codeChosenContracts();
QList<CodeChosenRow> codeChosenBudget();

}  // namespace testsupport
