#include "budget/formula.h"

#include <algorithm>
#include <cmath>

#include "db/connection.h"
#include "platform/number.h"
#include "session/shared_connection.h"

namespace budget {

namespace {

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Recursive descent over the language, evaluating as it goes. Only "(" recurses, and no
// deeper than kMaxFormulaNesting, so no input exhausts the stack.
class Checker {
public:
    explicit Checker(const QString& text) : s_(text) {}

    void run() {
        skipBlanks();
        if (at_ == s_.size()) {
            return;
        }
        expr();
        skipBlanks();
        if (at_ < s_.size()) {
            expected(at_, QStringLiteral("运算符"));
        }
    }

private:
    double expr() {
        double value = term();
        for (;;) {
            skipBlanks();
            const QChar op = peek();
            if (op != QLatin1Char('+') && op != QLatin1Char('-')) {
                return value;
            }
            const qsizetype where = at_++;
            const double right = term();
            value = checked(op == QLatin1Char('+') ? value + right : value - right, where);
        }
    }

    double term() {
        double value = unary();
        for (;;) {
            skipBlanks();
            const QChar op = peek();
            if (op != QLatin1Char('*') && op != QLatin1Char('/')) {
                return value;
            }
            const qsizetype where = at_++;
            const double right = unary();
            if (op == QLatin1Char('/') && right == 0) {
                refuse(where, QStringLiteral("除数为零（引用按0计算）"));
            }
            value = checked(op == QLatin1Char('*') ? value * right : value / right, where);
        }
    }

    double unary() {
        bool negative = false;
        for (;;) {
            skipBlanks();
            if (peek() == QLatin1Char('-')) {
                negative = !negative;
            } else if (peek() != QLatin1Char('+')) {
                break;
            }
            ++at_;
        }
        const double value = primary();
        return negative ? -value : value;
    }

    double primary() {
        skipBlanks();
        const QChar c = peek();
        if (isDigit(c) || c == QLatin1Char('.')) {
            return number();
        }
        if (c == QLatin1Char('R')) {
            reference();
            return 0;
        }
        if (c == QLatin1Char('(')) {
            const qsizetype open = at_++;
            if (++depth_ > kMaxFormulaNesting) {
                refuse(open, QStringLiteral("括号嵌套超过%1层").arg(kMaxFormulaNesting));
            }
            const double value = expr();
            skipBlanks();
            if (peek() != QLatin1Char(')')) {
                expected(at_, QStringLiteral("运算符或“)”"));
            }
            ++at_;
            --depth_;
            return value;
        }
        expected(at_, QStringLiteral("数字、引用或“(”"));
    }

    double number() {
        const qsizetype start = at_;
        while (isDigit(peek())) {
            ++at_;
        }
        const bool whole = at_ > start;
        if (peek() == QLatin1Char('.')) {
            ++at_;
            const qsizetype fraction = at_;
            while (isDigit(peek())) {
                ++at_;
            }
            if (!whole && at_ == fraction) {
                expected(at_, QStringLiteral("数字"));
            }
        }
        const std::optional<double> value = platform::NumberOf(s_.mid(start, at_ - start));
        if (!value) {
            refuse(start, QStringLiteral("的数超出范围"));
        }
        return *value;
    }

    void reference() {
        ++at_;
        if (!isDigit(peek()) || peek() == QLatin1Char('0')) {
            expected(at_, QStringLiteral("行号（1至9开头的数字）"));
        }
        while (isDigit(peek())) {
            ++at_;
        }
        if (peek() != QLatin1Char('E')) {
            expected(at_, QStringLiteral("“E”"));
        }
        ++at_;
    }

    double checked(double value, qsizetype where) const {
        if (!std::isfinite(value)) {
            refuse(where, QStringLiteral("的计算结果超出范围"));
        }
        return value;
    }

    QChar peek() const { return at_ < s_.size() ? s_.at(at_) : QChar(); }

    void skipBlanks() {
        while (at_ < s_.size() && isBlank(s_.at(at_))) {
            ++at_;
        }
    }

    [[noreturn]] void expected(qsizetype where, const QString& what) const {
        if (where >= s_.size()) {
            throw FormulaRefused(QStringLiteral("公式有误：公式结尾处应为%1。").arg(what));
        }
        throw FormulaRefused(QStringLiteral("公式有误：第%1个字符“%2”处应为%3。")
                                 .arg(where + 1)
                                 .arg(s_.at(where))
                                 .arg(what));
    }

    [[noreturn]] static void refuse(qsizetype where, const QString& what) {
        throw FormulaRefused(QStringLiteral("公式有误：第%1个字符处%2。").arg(where + 1).arg(what));
    }

    const QString& s_;
    qsizetype at_ = 0;
    int depth_ = 0;
};

QString rowRef(qsizetype row) {
    return QStringLiteral("R%1E").arg(row);
}

// The rows of a cycle; a long one with its middle left out.
QString rowPath(const std::vector<qsizetype>& rows) {
    QStringList out;
    const size_t n = rows.size();
    for (size_t i = 0; i < n; ++i) {
        if (n > 12 && i == 6) {
            out << QStringLiteral("…");
            i = n - 4;
            continue;
        }
        out << QStringLiteral("第%1行").arg(rows[i]);
    }
    return out.join(QStringLiteral("→"));
}

// The row each reference of a formula names, in order; "RE" is skipped. A reference naming no
// subject is refused with a message about the formula called where.
struct Target {
    qsizetype start = 0;
    qsizetype end = 0;  // the "E"
    qsizetype row = 0;
};

std::vector<Target> targetsOf(const QString& text, qsizetype subjects, const QString& where) {
    std::vector<Target> out;
    for (const FormulaReference& ref : ScanReferences(text)) {
        // As written, cut short in a message.
        const auto written = [&text, &ref] {
            const qsizetype length =
                ref.end < 0 ? text.size() - ref.start : ref.end - ref.start + 1;
            return length > 20 ? text.mid(ref.start, 20) + QStringLiteral("…")
                               : text.mid(ref.start, length);
        };
        // An "R" at the end has no row text either, and no "E": only an "RE" stays as written.
        if (ref.end < 0) {
            throw FormulaRefused(
                QStringLiteral("无法解析：%1中的“%2”缺少结尾的“E”。").arg(where, written()));
        }
        if (ref.rowText.isEmpty()) {
            continue;
        }
        if (!std::all_of(ref.rowText.begin(), ref.rowText.end(), isDigit)) {
            throw FormulaRefused(
                QStringLiteral("无法解析：%1中的“%2”不是引用。").arg(where, written()));
        }
        if (ref.rowText.front() == QLatin1Char('0')) {
            throw FormulaRefused(
                QStringLiteral("无法解析：%1中的引用“%2”的行号带前导零。").arg(where, written()));
        }
        // More digits than a row number holds name a row beyond any list.
        const std::optional<qint64> row = ReferenceRow(ref.rowText);
        if (!row || *row > subjects) {
            throw FormulaRefused(
                QStringLiteral("无法解析：%1中的引用“%2”超出科目列表（共%3个科目）。")
                    .arg(where, written())
                    .arg(subjects));
        }
        out.push_back({ref.start, ref.end, static_cast<qsizetype>(*row)});
    }
    return out;
}

// A formula cut at its references to subjects with a formula: each segment is a literal span
// of the text followed by such a reference (target 0 for the last segment).
struct Segment {
    qsizetype from = 0;
    qsizetype to = 0;
    qsizetype target = 0;
};

struct Node {
    const QString* text = nullptr;
    std::vector<Segment> segments;
    qint64 length = 0;
    enum class State { New, Open, Done } state = State::New;
};

QString whereOf(qsizetype node) {
    return node == 0 ? QStringLiteral("公式") : QStringLiteral("第%1行科目的公式").arg(node);
}

void cut(Node& node, qsizetype index, const SavedSubjects& subjects) {
    const QString& text = *node.text;
    qsizetype from = 0;
    for (const Target& t :
         targetsOf(text, static_cast<qsizetype>(subjects.size()), whereOf(index))) {
        if (subjects[static_cast<size_t>(t.row - 1)].formula) {
            node.segments.push_back({from, t.start, t.row});
            from = t.end + 1;
        }
    }
    node.segments.push_back({from, text.size(), 0});
}

}  // namespace

std::optional<QString> CheckFormula(const QString& text) {
    try {
        Checker(text).run();
    } catch (const FormulaRefused& e) {
        return e.message();
    }
    return std::nullopt;
}

std::vector<FormulaReference> ScanReferences(const QString& text) {
    std::vector<FormulaReference> out;
    // The "E" after one "R" is searched again only once the scan has passed it: linear time.
    qsizetype e = text.indexOf(QLatin1Char('E'));
    for (qsizetype i = text.indexOf(QLatin1Char('R')); i >= 0;
         i = text.indexOf(QLatin1Char('R'), i + 1)) {
        if (e >= 0 && e < i) {
            e = text.indexOf(QLatin1Char('E'), i);
        }
        const QStringView view(text);
        out.push_back({i, e, e < 0 ? view.mid(i + 1) : view.mid(i + 1, e - i - 1)});
    }
    return out;
}

std::optional<qint64> ReferenceRow(QStringView rowText) {
    // Eighteen digits stay within 64 bits.
    if (rowText.isEmpty() || rowText.size() > 18 || rowText.front() == QLatin1Char('0') ||
        !std::all_of(rowText.begin(), rowText.end(), isDigit)) {
        return std::nullopt;
    }
    return platform::IntegerOf(rowText.toString());
}

SavedSubjects SavedSubjectsOf(qint64 systemId) {
    SavedSubjects out;
    gConn.forEach(
        QStringLiteral("SELECT A.ID, B.公式 FROM 预算体系明细表 A LEFT JOIN 公式表 B ON "
                       "B.体系明细ID = A.ID WHERE A.体系ID = ? AND A.终止日期 IS NULL ORDER BY "
                       "A.序, A.ID, B.ID"),
        {systemId}, [&out](const db::CurrentRow& r) {
            const qint64 id = r.value(0).toLongLong();
            if (!out.empty() && out.back().id == id) {
                return;
            }
            out.push_back({id, r.isNull(1) ? std::nullopt : std::optional(r.text(1))});
        });
    return out;
}

qsizetype SavedPosition(const SavedSubjects& subjects, qint64 subjectId) {
    const auto it = std::find_if(subjects.begin(), subjects.end(),
                                 [subjectId](const SavedSubject& s) { return s.id == subjectId; });
    return it == subjects.end() ? 0 : (it - subjects.begin()) + 1;
}

QString ExpandFormula(const QString& formula, const SavedSubjects& subjects, qsizetype limit) {
    std::vector<Node> nodes(subjects.size() + 1);
    nodes[0].text = &formula;
    for (size_t i = 0; i < subjects.size(); ++i) {
        if (subjects[i].formula) {
            nodes[i + 1].text = &*subjects[i].formula;
        }
    }
    const qint64 cap = static_cast<qint64>(limit) + 1;
    const auto add = [cap](qint64 a, qint64 b) { return std::min(a + b, cap); };

    // First every reachable formula once: cut, checked for cycles, its expanded length known.
    struct Frame {
        qsizetype node;
        size_t segment = 0;
        bool literalCounted = false;
        qint64 length = 0;
    };
    std::vector<Frame> stack{{0}};
    cut(nodes[0], 0, subjects);
    nodes[0].state = Node::State::Open;
    while (!stack.empty()) {
        Frame& f = stack.back();
        Node& node = nodes[static_cast<size_t>(f.node)];
        if (f.segment == node.segments.size()) {
            node.length = f.length;
            node.state = Node::State::Done;
            stack.pop_back();
            continue;
        }
        const Segment& seg = node.segments[f.segment];
        if (!f.literalCounted) {
            f.length = add(f.length, seg.to - seg.from);
            f.literalCounted = true;
        }
        if (seg.target > 0) {
            Node& child = nodes[static_cast<size_t>(seg.target)];
            if (child.state == Node::State::Open) {
                std::vector<qsizetype> cycle;
                for (auto it =
                         std::find_if(stack.begin(), stack.end(),
                                      [&seg](const Frame& g) { return g.node == seg.target; });
                     it != stack.end(); ++it) {
                    cycle.push_back(it->node);
                }
                cycle.push_back(seg.target);
                throw FormulaRefused(
                    QStringLiteral("无法解析：公式循环引用（%1）。").arg(rowPath(cycle)));
            }
            if (child.state == Node::State::New) {
                cut(child, seg.target, subjects);
                child.state = Node::State::Open;
                stack.push_back({seg.target});
                continue;
            }
            f.length = add(f.length, child.length + 2);
        }
        ++f.segment;
        f.literalCounted = false;
    }
    if (nodes[0].length > limit) {
        throw FormulaRefused(
            QStringLiteral("无法解析：展开后的公式超过%1个字符，未保存。").arg(limit));
    }

    // Then the text, each reference replaced where it stands.
    QString out;
    out.reserve(nodes[0].length);
    std::vector<Frame> writing{{0}};
    while (!writing.empty()) {
        Frame& f = writing.back();
        const Node& node = nodes[static_cast<size_t>(f.node)];
        if (f.segment == node.segments.size()) {
            writing.pop_back();
            if (!writing.empty()) {
                out += QLatin1Char(')');
            }
            continue;
        }
        const Segment& seg = node.segments[f.segment++];
        out += QStringView(*node.text).mid(seg.from, seg.to - seg.from);
        if (seg.target > 0) {
            out += QLatin1Char('(');
            writing.push_back({seg.target});
        }
    }
    return out;
}

std::optional<QString> CheckSavedReferences(const QString& formula, qsizetype ownPosition,
                                            const SavedSubjects& subjects) {
    const qsizetype n = static_cast<qsizetype>(subjects.size());
    std::vector<qsizetype> starts;
    try {
        for (const Target& t : targetsOf(formula, n, whereOf(0))) {
            starts.push_back(t.row);
        }
    } catch (const FormulaRefused& e) {
        return QString(e.message())
            .replace(QStringLiteral("无法解析"), QStringLiteral("公式未保存"));
    }
    for (const qsizetype row : starts) {
        if (row == ownPosition) {
            return QStringLiteral("公式未保存：第%1行（%2）是本科目自身，公式不能引用自身。")
                .arg(row)
                .arg(rowRef(row));
        }
    }
    if (ownPosition < 1) {
        return std::nullopt;
    }
    // Which rows the new formula reaches through the stored ones; reaching its own row closes
    // a cycle. References the stored formulas cannot resolve are the expansion's to refuse.
    std::vector<qsizetype> from(static_cast<size_t>(n) + 1, -1);
    std::vector<qsizetype> pending;
    for (const qsizetype row : starts) {
        if (from[static_cast<size_t>(row)] < 0) {
            from[static_cast<size_t>(row)] = ownPosition;
            pending.push_back(row);
        }
    }
    while (!pending.empty()) {
        const qsizetype row = pending.back();
        pending.pop_back();
        const std::optional<QString>& stored = subjects[static_cast<size_t>(row - 1)].formula;
        if (!stored) {
            continue;
        }
        for (const FormulaReference& ref : ScanReferences(*stored)) {
            const std::optional<qint64> next =
                ref.end < 0 ? std::nullopt : ReferenceRow(ref.rowText);
            if (!next || *next > n) {
                continue;
            }
            if (*next == ownPosition) {
                std::vector<qsizetype> cycle{ownPosition};
                for (qsizetype r = row; r != ownPosition; r = from[static_cast<size_t>(r)]) {
                    cycle.push_back(r);
                }
                std::reverse(cycle.begin() + 1, cycle.end());
                cycle.push_back(ownPosition);
                return QStringLiteral("公式未保存：引用将形成循环（%1）。").arg(rowPath(cycle));
            }
            if (from[static_cast<size_t>(*next)] < 0) {
                from[static_cast<size_t>(*next)] = row;
                pending.push_back(*next);
            }
        }
    }
    return std::nullopt;
}

std::optional<FormulaSelection> FormulaTokenAt(const QString& text, qsizetype caret) {
    // Positions 1-based as the editor counts them: k is the character left of the caret.
    const qsizetype len = text.size();
    const qsizetype k = caret == 0 ? 1 : caret;
    if (len == 0 || k == len) {
        return std::nullopt;
    }
    const auto at = [&text](qsizetype pos) { return text.at(pos - 1); };
    const auto numeric = [](QChar c) { return isDigit(c) || c == QLatin1Char('.'); };
    const auto span = [](qsizetype first, qsizetype last) {
        return FormulaSelection{first - 1, last - first + 1};
    };
    const QChar ch = at(k);
    if (numeric(ch)) {
        qsizetype j = k;
        while (j >= 1 && numeric(at(j))) {
            --j;
        }
        const bool reference = j >= 1 && at(j) == QLatin1Char('R');
        const qsizetype first = reference ? j : j + 1;
        qsizetype m = first + 1;
        while (m <= len && numeric(at(m))) {
            ++m;
        }
        return span(first, reference ? std::min(m, len) : m - 1);
    }
    if (ch == QLatin1Char('R')) {
        qsizetype m = k + 1;
        while (m <= len && isDigit(at(m))) {
            ++m;
        }
        return span(k, std::min(m, len));
    }
    if (ch == QLatin1Char('E')) {
        qsizetype j = k - 1;
        while (j >= 1 && isDigit(at(j))) {
            --j;
        }
        return span(j >= 1 && at(j) == QLatin1Char('R') ? j : j + 1, k);
    }
    return span(k, k);
}

FormulaInsertion InsertIntoFormula(const QString& text, FormulaSelection selection,
                                   const QString& inserted) {
    const qsizetype p = selection.start;
    const qsizetype replaced = selection.length == 1 ? 0 : selection.length;
    return {text.left(p) + inserted + text.mid(p + replaced), p + inserted.size()};
}

}  // namespace budget
