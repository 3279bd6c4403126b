#include "accounts/account_tree.h"

#include <QHash>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

#include "platform/interaction.h"
#include "platform/key_rules.h"
#include "platform/text.h"
#include "platform/tree_view.h"
#include "session/shared_connection.h"

namespace accounts {

namespace {

using platform::TreeNode;
using platform::TreeView;

constexpr std::ptrdiff_t kTop = -1;

// The accounts kept for a build: the first row of each code, with the position of its parent
// among them (kTop when the parent is empty or no kept account has that code).
struct Chart {
    std::vector<size_t> kept;
    std::vector<std::ptrdiff_t> parent;
    std::vector<bool> root;  // the parent code is empty
};

Chart chartOf(const std::vector<Account>& accounts) {
    Chart chart;
    // Position + 1 of each code among the kept accounts; 0 for a code not seen yet.
    QHash<QString, size_t> position;
    position.reserve(static_cast<qsizetype>(accounts.size()));
    chart.kept.reserve(accounts.size());
    for (size_t i = 0; i < accounts.size(); ++i) {
        size_t& seen = position[accounts[i].code];
        if (seen == 0) {
            chart.kept.push_back(i);
            seen = chart.kept.size();
        }
    }
    chart.parent.assign(chart.kept.size(), kTop);
    chart.root.assign(chart.kept.size(), false);
    for (size_t k = 0; k < chart.kept.size(); ++k) {
        const QString& parent = accounts[chart.kept[k]].parent;
        if (parent.isEmpty()) {
            chart.root[k] = true;
            continue;
        }
        const auto found = position.constFind(parent);
        if (found != position.cend()) {
            chart.parent[k] = static_cast<std::ptrdiff_t>(*found) - 1;
        }
    }
    return chart;
}

// Moving the nodes from the last back, the move that would close a loop of parents is the
// one of the loop's first account: it stays at the top with the rest of the loop below it.
void openLoops(std::vector<std::ptrdiff_t>& parent) {
    enum : char { Unseen, OnPath, Done };
    const size_t count = parent.size();
    std::vector<char> state(count, Unseen);
    std::vector<size_t> path;
    for (size_t start = 0; start < count; ++start) {
        if (state[start] != Unseen) {
            continue;
        }
        path.clear();
        for (size_t v = start;;) {
            state[v] = OnPath;
            path.push_back(v);
            const std::ptrdiff_t up = parent[v];
            if (up == kTop || state[static_cast<size_t>(up)] == Done) {
                break;
            }
            if (state[static_cast<size_t>(up)] == OnPath) {
                size_t first = static_cast<size_t>(up);
                for (auto it = path.rbegin(); *it != static_cast<size_t>(up); ++it) {
                    first = std::min(first, *it);
                }
                parent[first] = kTop;
                break;
            }
            v = static_cast<size_t>(up);
        }
        for (const size_t v : path) {
            state[v] = Done;
        }
    }
}

// Depth first without recursion (a chain of parents can be as long as the chart): each node
// followed by its children in the order given.
std::vector<Placement> placeDepthFirst(const Chart& chart, const std::vector<size_t>& tops,
                                       const std::vector<std::ptrdiff_t>& parent,
                                       bool childrenReversed) {
    const size_t count = chart.kept.size();
    // The children of every node in one array, each node's run in the order they are placed.
    std::vector<size_t> first(count + 1, 0);
    for (const std::ptrdiff_t p : parent) {
        if (p != kTop) {
            ++first[static_cast<size_t>(p) + 1];
        }
    }
    for (size_t k = 0; k < count; ++k) {
        first[k + 1] += first[k];
    }
    std::vector<size_t> children(first[count]);
    std::vector<size_t> filled(first.begin(), first.end() - 1);
    for (size_t i = 0; i < count; ++i) {
        const size_t k = childrenReversed ? count - 1 - i : i;
        if (parent[k] != kTop) {
            children[filled[static_cast<size_t>(parent[k])]++] = k;
        }
    }

    struct Pending {
        size_t node;
        std::ptrdiff_t placedParent;
    };
    std::vector<Placement> out;
    out.reserve(count);
    std::vector<Pending> stack;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        stack.push_back({*it, kTop});
    }
    while (!stack.empty()) {
        const Pending next = stack.back();
        stack.pop_back();
        const auto here = static_cast<std::ptrdiff_t>(out.size());
        out.push_back({chart.kept[next.node], next.placedParent});
        for (size_t c = first[next.node + 1]; c > first[next.node]; --c) {
            stack.push_back({children[c - 1], here});
        }
    }
    return out;
}

// The chart's rows one at a time, with only the three columns the tree shows: 50,000
// accounts are never held as whole rows.
std::vector<Account> readAccounts(Scope scope) {
    std::vector<Account> accounts;
    int code = -1;
    int name = -1;
    int parent = -1;
    gConn.forEach(loadStatement(scope), {}, [&](const db::CurrentRow& row) {
        if (code < 0) {
            code = row.column(QStringLiteral("科目代号"));
            name = row.column(QStringLiteral("科目名称"));
            parent = row.column(QStringLiteral("上级科目代号"));
        }
        accounts.push_back({row.text(code), row.text(name), row.text(parent)});
    });
    return accounts;
}

void drawLedger(QPainter& p, const QColor& cover) {
    p.setPen(cover.darker(160));
    p.setBrush(cover);
    p.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 1.5, 1.5);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 4.5, 6, 2));
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(QPointF(5, 9.5), QPointF(12, 9.5));
    p.drawLine(QPointF(5, 11.5), QPointF(12, 11.5));
}

QIcon ledgerIcon(const QColor& cover) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    drawLedger(painter, cover);
    return QIcon(pixmap);
}

// The characters KeyNum passes: digits, ".", "-", Backspace and Enter.
bool codeKey(int keyAscii) {
    return (keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8 || keyAscii == '.' ||
           keyAscii == 13 || keyAscii == '-';
}

}  // namespace

QString loadStatement(Scope scope) {
    return scope == Scope::All
               ? QStringLiteral(" select * from 财务科目 order by len(科目代号),科目代号")
               : QStringLiteral(
                     " select * from 财务科目 where 终止日期 is null order by "
                     "len(科目代号),科目代号");
}

std::vector<Placement> flatPlacement(const std::vector<Account>& accounts) {
    Chart chart = chartOf(accounts);
    openLoops(chart.parent);
    std::vector<size_t> tops;
    for (size_t k = 0; k < chart.kept.size(); ++k) {
        if (chart.parent[k] == kTop) {
            tops.push_back(k);
        }
    }
    return placeDepthFirst(chart, tops, chart.parent, true);
}

std::vector<Placement> recursivePlacement(const std::vector<Account>& accounts) {
    const Chart chart = chartOf(accounts);
    std::vector<size_t> tops;
    for (size_t k = 0; k < chart.kept.size(); ++k) {
        if (chart.root[k]) {
            tops.push_back(k);
        }
    }
    return placeDepthFirst(chart, tops, chart.parent, false);
}

void LoadAccountTree(TreeView& tree, const TreeOptions& options) {
    const std::vector<Account> accounts = readAccounts(options.scope);
    const bool flat = options.build == Build::Flat;
    const std::vector<Placement> placement =
        flat ? flatPlacement(accounts) : recursivePlacement(accounts);
    std::vector<TreeNode*> nodes(placement.size());
    for (size_t i = 0; i < placement.size(); ++i) {
        const Account& account = accounts[placement[i].account];
        TreeNode* parent =
            placement[i].parent == kTop ? nullptr : nodes[static_cast<size_t>(placement[i].parent)];
        TreeNode* node =
            tree.Add(parent, parent != nullptr ? TreeView::tvwChild : TreeView::tvwLast,
                     QLatin1Char('$') + account.code, AccountText(account.code, account.name),
                     options.image);
        if (flat) {
            node->setTag(account.parent);
        }
        nodes[i] = node;
    }
    if (flat && options.collapse) {
        for (TreeNode* node : nodes) {
            if (node->Children() > 0) {
                node->setExpanded(false);
            }
        }
    }
}

QString AccountText(const QString& code, const QString& name) {
    return code + QLatin1Char(' ') + name;
}

QString AccountKey(const QString& text) {
    const QString code = platform::FirstWord(platform::Trim(text));
    return code.isEmpty() ? QString() : QLatin1Char('$') + code;
}

int KeyNum(int& keyAscii, QWidget*) {
    if (codeKey(keyAscii)) {
        return keyAscii;
    }
    keyAscii = 0;
    ui::Beep(600, 50);
    return 0;
}

void filterCodeKeys(QLineEdit* box) {
    platform::setKeyRule(
        box, [](QChar typed, const QString&, int) { return codeKey(typed.unicode()); },
        [box](QChar refused) {
            int keyAscii = refused.unicode();
            KeyNum(keyAscii, box);
        });
    // A code has no use for an input method.
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
}

QList<QIcon> accountImageList() {
    return {ledgerIcon(QColor(46, 110, 180)), ledgerIcon(QColor(40, 150, 90))};
}

}  // namespace accounts
