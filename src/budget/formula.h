#pragma once

#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

// The formulas of budget subjects: numbers, + - * /, parentheses and references "R" n "E"
// to the subject standing n-th in its system's saved order (序, then ID) among the live
// subjects. References are positions: reordering, inserting, stopping or deleting subjects
// changes what a stored formula names, and nothing rewrites stored formulas.
namespace budget {

// A formula that cannot be checked or expanded; what() is the message for the user (UTF-8).
class FormulaRefused : public std::runtime_error {
public:
    explicit FormulaRefused(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

inline constexpr int kMaxFormulaNesting = 1000;
inline constexpr qsizetype kMaxExpansion = 1'000'000;

// Parses and evaluates the formula with every reference worth 0 and every operand evaluated.
// An empty formula passes. Blanks between tokens are ignored. Refused, with the position and
// what was expected: a text outside the language, nesting deeper than kMaxFormulaNesting
// parentheses, a division by zero (so any division by a reference), a number or result beyond
// the range of a double. Returns the message, or nothing when the formula passes.
std::optional<QString> CheckFormula(const QString& text);

// A reference as stored formulas are scanned: an "R", the first "E" at or after it (-1 when
// there is none), and the text between them, a view into the scanned text. Every "R" starts
// one, also inside another's text.
struct FormulaReference {
    qsizetype start = 0;
    qsizetype end = -1;
    QStringView rowText;
};
std::vector<FormulaReference> ScanReferences(const QString& text);

// The row a reference's text names: decimal digits without a leading zero, 1 or more.
std::optional<qint64> ReferenceRow(QStringView rowText);

// A system's live subjects in saved order, position 1 first, with their formulas: nothing
// for a subject without a formula row or whose formula is NULL.
struct SavedSubject {
    qint64 id = 0;
    std::optional<QString> formula;
};
using SavedSubjects = std::vector<SavedSubject>;

// Reads them in one statement; a subject's first formula row counts.
SavedSubjects SavedSubjectsOf(qint64 systemId);
// The subject's position 1..n in the saved order; 0 when it is not among them.
qsizetype SavedPosition(const SavedSubjects& subjects, qint64 subjectId);

// Replaces every reference to a subject with a formula by "(", that formula expanded, ")";
// references to subjects without one, and an "RE", stay as written. Each subject is expanded
// once, whatever the number of references to it; no recursion, so any depth goes. Refuses
// (FormulaRefused) a cycle, a reference naming no subject (beyond the list, no "E", leading
// zeros, not a number) and a result longer than the limit.
QString ExpandFormula(const QString& formula, const SavedSubjects& subjects,
                      qsizetype limit = kMaxExpansion);

// What saving the formula of the subject at the position (0: none) would break: a reference
// beyond the list, to the subject itself, or one closing a cycle back to it through the other
// subjects' stored formulas. The formula has passed CheckFormula. Returns the message naming
// the row, or nothing.
std::optional<QString> CheckSavedReferences(const QString& formula, qsizetype ownPosition,
                                            const SavedSubjects& subjects);

// Selections in the formula box, 0-based.
struct FormulaSelection {
    qsizetype start = 0;
    qsizetype length = 0;
};

// The whole token at the caret (the character left of it, or the first character at the
// start): a reference through its "E", a number through its last digit or point, any other
// character alone. Nothing with the caret at the end of the text.
std::optional<FormulaSelection> FormulaTokenAt(const QString& text, qsizetype caret);

// The editor's insertion: before a one-character selection, which stays; in place of any other
// selection; at the caret when nothing is selected. Returns the text and the caret after it.
struct FormulaInsertion {
    QString text;
    qsizetype caret = 0;
};
FormulaInsertion InsertIntoFormula(const QString& text, FormulaSelection selection,
                                   const QString& inserted);

}  // namespace budget
