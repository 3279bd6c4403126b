#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <vector>

class QLineEdit;
class QWidget;

namespace platform {
class TreeView;
}  // namespace platform

// The account tree that every window showing the chart of accounts builds: one node per
// account, keyed "$" + code, with the text "code name".
namespace accounts {

enum class Scope { All, Live };
// Flat: every account added at the top, then hung under its parent from the last node back,
// so that siblings stand in the reverse order of the rows. Recursive: from the roots down,
// siblings in the order of the rows.
enum class Build { Flat, Recursive };

struct TreeOptions {
    Scope scope = Scope::All;
    Build build = Build::Flat;
    bool collapse = true;
    int image = 1;
};

// One row of the chart as the tree uses it; a NULL name or parent reads as "".
struct Account {
    QString code;
    QString name;
    QString parent;
};

// Where each account goes: the accounts in the order they are added, each with the position
// (in this list) of the node it hangs under, or -1 for a top-level node.
struct Placement {
    size_t account;
    std::ptrdiff_t parent;
};

// The statement a scope reads; ordered by the length of the code, then the code.
QString loadStatement(Scope scope);

// The flat build's placement. A second row with a code already seen is left out. An account
// whose parent is missing, or whose move would close a loop of parents, stays at the top.
std::vector<Placement> flatPlacement(const std::vector<Account>& accounts);
// The build from the roots down. Accounts under a missing parent, and accounts on a loop of
// parents or below one, are never reached and so not shown.
std::vector<Placement> recursivePlacement(const std::vector<Account>& accounts);

// Adds the accounts to the tree, which the caller has emptied. In the flat build each node's
// tag holds its parent's code ("" at the top).
void LoadAccountTree(platform::TreeView& tree, const TreeOptions& options);

// "code name"; the code is taken back as the text before the first blank.
QString AccountText(const QString& code, const QString& name);
// The key of the node of the account a box's "code name" names; none for an empty box.
QString AccountKey(const QString& text);

// The key filter of account codes: digits, ".", "-", Backspace and Enter pass and are
// returned; any other key is set to 0 with a beep of 600 Hz for 50 ms, and 0 is returned.
int KeyNum(int& keyAscii, QWidget* control = nullptr);
// Holds the box to KeyNum for every character that reaches it, typed, pasted or dropped: a
// refused typed key beeps and never reaches the box; pasted text keeps what passes.
void filterCodeKeys(QLineEdit* box);

// The pictures of the account trees: 1 an account, 2 a live account of the drop-down.
QList<QIcon> accountImageList();

}  // namespace accounts
