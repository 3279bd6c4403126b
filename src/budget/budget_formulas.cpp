// The formula tab: the subjects, the formula keypad and the profit formula.
#include <QAbstractButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <functional>

#include "budget/budget_window.h"
#include "budget/budget_window_parts.h"
#include "budget/formula.h"
#include "db/connection.h"
#include "platform/controls.h"
#include "platform/flex_grid.h"
#include "platform/number.h"
#include "platform/text.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"
#include "session/write_under.h"

namespace {

// Hands a widget's events to a function first; true from it swallows the event.
class EventHook : public QObject {
public:
    EventHook(QObject* target, std::function<bool(QEvent*)> handle)
        : QObject(target), handle_(std::move(handle)) {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override { return handle_(event); }

private:
    std::function<bool(QEvent*)> handle_;
};

budget::FormulaSelection selectionOf(const QPlainTextEdit* box) {
    const QTextCursor c = box->textCursor();
    return {c.selectionStart(), c.selectionEnd() - c.selectionStart()};
}

void select(QPlainTextEdit* box, qsizetype start, qsizetype length = 0) {
    QTextCursor c = box->textCursor();
    c.setPosition(static_cast<int>(start));
    c.setPosition(static_cast<int>(start + length), QTextCursor::KeepAnchor);
    box->setTextCursor(c);
}

// The formula box takes a new text with the caret at the position.
void rewrite(QPlainTextEdit* box, const QString& text, qsizetype caret) {
    box->setPlainText(text);
    select(box, caret);
}

}  // namespace

QWidget* Frm预算计划体系设置::buildFormulaTab() {
    auto* page = new QWidget;

    Frame6 = platform::newFrame(page, QStringLiteral("Frame6"), QString());
    Text2[8] = budget::readOnlyBox(Frame6, QStringLiteral("Text2(8)"));
    Text2[9] = budget::readOnlyBox(Frame6, QStringLiteral("Text2(9)"));
    Command42[0] = budget::button(Frame6, QStringLiteral("Command42(0)"), QStringLiteral("↑"));
    Command42[1] = budget::button(Frame6, QStringLiteral("Command42(1)"), QStringLiteral("↓"));
    Command42[0]->setAccessibleName(QStringLiteral("上一个科目"));
    Command42[1]->setAccessibleName(QStringLiteral("下一个科目"));
    Text9 = budget::textBox(Frame6, QStringLiteral("Text9"));
    Text9->setText(QStringLiteral("1"));
    Text9->setAccessibleName(QStringLiteral("行号"));
    auto* subjectRow = new QHBoxLayout;
    subjectRow->addWidget(platform::labelled(Frame6, QStringLiteral("科目代码"), Text2[8]));
    subjectRow->addWidget(Text2[8], 1);
    subjectRow->addWidget(platform::labelled(Frame6, QStringLiteral("科目名称"), Text2[9]));
    subjectRow->addWidget(Text2[9], 2);
    subjectRow->addWidget(Command42[0]);
    subjectRow->addWidget(Command42[1]);
    subjectRow->addWidget(Text9);
    auto* header = new QVBoxLayout(Frame6);
    header->addWidget(headerRow(Frame6, 7, 6, 5, 4));
    header->addLayout(subjectRow);

    Frame7 = platform::newFrame(page, QStringLiteral("Frame7"),
                                QStringLiteral("体系中已经设置的预算科目"));
    MSFlexGrid3 = new platform::FlexGrid(Frame7);
    MSFlexGrid3->setObjectName(QStringLiteral("MSFlexGrid3"));
    MSFlexGrid3->setAccessibleName(QStringLiteral("体系中已经设置的预算科目"));
    // A click puts the subject into the formula: the arrows only move.
    MSFlexGrid3->setClickOnRowKeys(false);
    MSFlexGrid3->setFormatString(QStringLiteral("^序|<科目代码|<科目名称|"));
    auto* inList = new QVBoxLayout(Frame7);
    inList->addWidget(MSFlexGrid3);

    auto* right = new QVBoxLayout;
    Text4 = platform::newTextArea(page, QStringLiteral("Text4"));
    right->addWidget(platform::labelled(page, QStringLiteral("计算公式"), Text4));
    right->addWidget(Text4, 1);
    Label2 = new QLabel(page);
    Label2->setObjectName(QStringLiteral("Label2"));
    right->addWidget(Label2);

    // Five rows: digits and parentheses left, operators and moves in the middle, the formula's
    // own buttons right; columns are half a key wide.
    const QStringList keys{"1", "2", "3", "4", "5", "6", "7", "8", "9",
                           "0", ".", "(", ")", "+", "-", "*", "/"};
    struct Place {
        int row, col, span;
    };
    const std::array<Place, 17> places{{{0, 0, 2},
                                        {0, 2, 2},
                                        {0, 4, 2},
                                        {1, 0, 2},
                                        {1, 2, 2},
                                        {1, 4, 2},
                                        {2, 0, 2},
                                        {2, 2, 2},
                                        {2, 4, 2},
                                        {3, 0, 2},
                                        {3, 2, 4},
                                        {4, 0, 3},
                                        {4, 3, 3},
                                        {0, 6, 2},
                                        {0, 8, 2},
                                        {1, 6, 2},
                                        {1, 8, 2}}};
    // A digit is read as it shows; the other keys are named by what they type.
    const QHash<QString, QString> spoken{{".", "小数点"}, {"(", "左括号"}, {")", "右括号"},
                                         {"+", "加"},     {"-", "减"},     {"*", "乘"},
                                         {"/", "除"}};
    auto* keypad = new QGridLayout;
    for (int i = 0; i < static_cast<int>(Command13.size()); ++i) {
        Command13[i] = budget::button(page, QStringLiteral("Command13(%1)").arg(i), keys[i]);
        Command13[i]->setAccessibleName(spoken.value(keys[i]));
        const Place& p = places[static_cast<size_t>(i)];
        keypad->addWidget(Command13[i], p.row, p.col, 1, p.span);
    }
    Command29[0] = budget::button(page, QStringLiteral("Command29(0)"), QStringLiteral("←"));
    Command29[1] = budget::button(page, QStringLiteral("Command29(1)"), QStringLiteral("→"));
    Command29[0]->setAccessibleName(QStringLiteral("左移"));
    Command29[1]->setAccessibleName(QStringLiteral("右移"));
    Command15 = budget::button(page, QStringLiteral("Command15"), QStringLiteral("del"));
    Command14 = budget::button(page, QStringLiteral("Command14"), QStringLiteral("back"));
    keypad->addWidget(Command29[0], 2, 6, 1, 2);
    keypad->addWidget(Command29[1], 2, 8, 1, 2);
    keypad->addWidget(Command15, 3, 6, 1, 4);
    keypad->addWidget(Command14, 4, 6, 1, 4);
    Command30 = budget::button(page, QStringLiteral("Command30"), QStringLiteral("清除公式"));
    Command31 = budget::button(page, QStringLiteral("Command31"), QStringLiteral("保存公式"));
    keypad->addWidget(Command30, 0, 10, 1, 2);
    keypad->addWidget(Command31, 3, 10, 1, 2);
    right->addLayout(keypad);

    Text10 = budget::textBox(page, QStringLiteral("Text10"));
    auto* profitRow = new QHBoxLayout;
    profitRow->addWidget(
        platform::labelled(page, QStringLiteral("请输入利润或费用合计科目"), Text10));
    profitRow->addWidget(Text10, 1);
    right->addLayout(profitRow);
    Command43[0] =
        budget::button(page, QStringLiteral("Command43(0)"), QStringLiteral("解析计算公式"));
    Command43[1] =
        budget::button(page, QStringLiteral("Command43(1)"), QStringLiteral("查看计算公式"));
    Command38 = budget::button(page, QStringLiteral("Command38"), QStringLiteral("上一步"));
    Command37 = budget::button(page, QStringLiteral("Command37"), QStringLiteral("下一步"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command43[0], Command43[1]}) {
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    buttons->addWidget(Command38);
    buttons->addWidget(Command37);
    right->addLayout(buttons);

    auto* body = new QHBoxLayout;
    body->addWidget(Frame7, 2);
    body->addLayout(right, 3);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Frame6);
    layout->addLayout(body, 1);

    // Tab follows the tab as it is shown: the header, the list, the formula, the keypad row by
    // row, the profit formula.
    const QList<QWidget*> order{
        Text2[7],     Text2[6],      Text2[5],      Text2[4],      Text2[8],      Text2[9],
        Command42[0], Command42[1],  Text9,         MSFlexGrid3,   Text4,         Command13[0],
        Command13[1], Command13[2],  Command13[13], Command13[14], Command30,     Command13[3],
        Command13[4], Command13[5],  Command13[15], Command13[16], Command13[6],  Command13[7],
        Command13[8], Command29[0],  Command29[1],  Command13[9],  Command13[10], Command15,
        Command31,    Command13[11], Command13[12], Command14,     Text10,        Command43[0],
        Command43[1], Command38,     Command37};
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }

    for (int i = 0; i < static_cast<int>(Command13.size()); ++i) {
        TrapClicks(Command13[i], budget::windowBox(), [this, i] { Command13_Click(i); });
    }
    for (int i = 0; i < 2; ++i) {
        TrapClicks(Command29[i], budget::windowBox(), [this, i] { Command29_Click(i); });
        TrapClicks(Command42[i], budget::windowBox(), [this, i] { Command42_Click(i); });
        TrapClicks(Command43[i], budget::windowBox(), [this, i] { Command43_Click(i); });
    }
    TrapClicks(Command14, budget::windowBox(), [this] { Command14_Click(); });
    TrapClicks(Command15, budget::windowBox(), [this] { Command15_Click(); });
    TrapClicks(Command30, budget::windowBox(), [this] { Text4->clear(); });
    TrapClicks(Command31, budget::windowBox(), [this] { Command31_Click(); });
    connect(MSFlexGrid3, &platform::FlexGrid::Click, this,
            [this] { Trap(budget::windowBox(), [this] { MSFlexGrid3_Click(); }); });
    // A click in the formula box selects the token under it.
    new EventHook(Text4->viewport(), [this](QEvent* e) {
        if (e->type() == QEvent::MouseButtonRelease) {
            Trap(budget::windowBox(), [this] { SelectFormulaToken(); });
        }
        return false;
    });
    // The row-number box takes numbers only; Enter chooses the row.
    setNumberKeys(Text9);
    connect(Text9, &QLineEdit::returnPressed, this,
            [this] { Trap(budget::windowBox(), [this] { Text9_Enter(); }); });
    return page;
}

void Frm预算计划体系设置::UpdateKeypadState() {
    const bool chosen = !Text2[8]->text().isEmpty();
    for (QPushButton* key : Command13) {
        key->setEnabled(chosen);
    }
    for (QPushButton* b :
         {Command29[0], Command29[1], Command14, Command15, Command30, Command31}) {
        b->setEnabled(chosen);
    }
}

void Frm预算计划体系设置::SelectFormulaToken() {
    const std::optional<budget::FormulaSelection> token =
        budget::FormulaTokenAt(Text4->toPlainText(), selectionOf(Text4).start);
    if (!token) {
        return;
    }
    select(Text4, token->start, token->length);
    Text4->setFocus();
}

void Frm预算计划体系设置::Command13_Click(int index) {
    const budget::FormulaInsertion done = budget::InsertIntoFormula(
        Text4->toPlainText(), selectionOf(Text4), Command13[static_cast<size_t>(index)]->text());
    rewrite(Text4, done.text, done.caret);
    Text4->setFocus();
}

void Frm预算计划体系设置::Command14_Click() {
    const QString text = Text4->toPlainText();
    budget::FormulaSelection sel = selectionOf(Text4);
    if (!text.isEmpty() && sel.start > 0) {
        if (sel.length == 0) {
            sel = {sel.start - 1, 1};
        }
        rewrite(Text4, text.left(sel.start) + text.mid(sel.start + sel.length), sel.start);
    }
    Text4->setFocus();
}

void Frm预算计划体系设置::Command15_Click() {
    const QString text = Text4->toPlainText();
    budget::FormulaSelection sel = selectionOf(Text4);
    if (sel.length == 0 && sel.start < text.size()) {
        sel.length = 1;
    }
    rewrite(Text4, text.left(sel.start) + text.mid(sel.start + sel.length), sel.start);
    SelectFormulaToken();
    Text4->setFocus();
}

void Frm预算计划体系设置::Command29_Click(int index) {
    const qsizetype length = Text4->toPlainText().size();
    const budget::FormulaSelection sel = selectionOf(Text4);
    if (index == 0 && sel.start > 0) {
        select(Text4, sel.start - 1);
        SelectFormulaToken();
    } else if (index == 1 && sel.start < length) {
        select(Text4, std::min(sel.start + sel.length + 1, length));
        SelectFormulaToken();
    }
    Text4->setFocus();
}

void Frm预算计划体系设置::Command31_Click() {
    const QString text = Text4->toPlainText();
    const QString trimmed = platform::Trim(text);
    bool subjectGone = false;
    Trap(budget::windowBox(), [&] {
        if (const std::optional<QString> problem = budget::CheckFormula(text)) {
            budget::tell(*problem);
            return;
        }
        if (SelectedSubjectID <= 0) {
            return;
        }
        const budget::SavedSubjects saved = budget::SavedSubjectsOf(shownSystemId());
        if (const std::optional<QString> problem = budget::CheckSavedReferences(
                trimmed, budget::SavedPosition(saved, SelectedSubjectID), saved)) {
            budget::tell(*problem);
            return;
        }
        // The formula is filed by the subject's identity: it goes in only while the subject is
        // still the shown system's.
        if (!session::WriteUnderRecord(
                {.table = QStringLiteral("预算体系明细表"),
                 .alsoHolds = {{QStringLiteral("体系ID"), shownSystemId()}},
                 .key = {QStringLiteral("ID"), SelectedSubjectID}},
                [&] { data().InsertFormula(SelectedSubjectID, trimmed); },
                [&] { subjectGone = true; })) {
            return;
        }
        budget::tell(QStringLiteral("数据已保存！"));
    });
    if (subjectGone) {
        subjectsGone();
        return;
    }
    select(Text4, std::min(trimmed.size(), Text4->toPlainText().size()));
    Text4->setFocus();
}

void Frm预算计划体系设置::MSFlexGrid3_Click() {
    const int row = MSFlexGrid3->Row();
    const QString code = MSFlexGrid3->Rows() > 1 ? MSFlexGrid3->TextMatrix(row, 1) : QString();
    if (code.isEmpty() || Text2[8]->text().isEmpty() || code == Text2[8]->text()) {
        return;
    }
    // The list shows the subjects list's rows but its prepared one.
    const QList<qint64> listed = listedSubjectIds();
    const qint64 id = row <= listed.size() ? listed[row - 1] : 0;
    // References name the saved position, whatever moves the list shows unsaved.
    const qsizetype position = budget::SavedPosition(budget::SavedSubjectsOf(shownSystemId()), id);
    if (position == 0) {
        budget::tell(QStringLiteral("该科目已不在本体系的科目中，请重新选择体系。"));
        return;
    }
    const budget::FormulaInsertion done = budget::InsertIntoFormula(
        Text4->toPlainText(), selectionOf(Text4), QStringLiteral("R%1E").arg(position));
    rewrite(Text4, done.text, done.caret);
    SelectFormulaToken();
    Text4->setFocus();
    MSFlexGrid3->setCol(0);
    MSFlexGrid3->setColSel(MSFlexGrid3->Cols() - 1);
}

void Frm预算计划体系设置::chooseSubjectRow(int row) {
    Text9->setText(QString::number(row));
    MSFlexGrid2->setRow(row);
    MSFlexGrid2_Click();
}

void Frm预算计划体系设置::Text9_Enter() {
    const int last = MSFlexGrid2->Rows() - 1;
    if (last < 1) {
        return;
    }
    const std::optional<qint64> typed = platform::IntegerOf(Text9->text());
    chooseSubjectRow(!typed || *typed < 1 ? 1 : static_cast<int>(std::min<qint64>(*typed, last)));
}

void Frm预算计划体系设置::Command42_Click(int index) {
    const int last = MSFlexGrid2->Rows() - 1;
    if (last < 1) {
        return;
    }
    const int row = MSFlexGrid2->Row();
    chooseSubjectRow(index == 0 ? std::max(row - 1, 1) : std::min(row + 1, last));
}

QString Frm预算计划体系设置::解析(const QString& formula) {
    return budget::ExpandFormula(formula, budget::SavedSubjectsOf(shownSystemId()));
}

void Frm预算计划体系设置::Command43_Click(int index) {
    if (index == 1) {
        Text4->setPlainText(Text10->property("Tag").toString());
        return;
    }
    const QString code = Text10->text();
    if (SelectedSystemID <= 0 || code.isEmpty()) {
        return;
    }
    for (int r = 1; r < MSFlexGrid2->Rows(); ++r) {
        if (MSFlexGrid2->TextMatrix(r, 1) == code) {
            Text9->setText(QString::number(r));
            Text9_Enter();
            break;
        }
    }
    if (!Text4->toPlainText().isEmpty()) {
        Text10->setProperty("Tag", 解析(Text4->toPlainText()));
    }
    const QString expansion = Text10->property("Tag").toString();
    if (expansion.isEmpty()) {
        return;
    }
    if (!gConn.execOne(
            QStringLiteral("UPDATE 预算体系索引 SET 利润计算公式 = ?, 利润计算对应科目 = ? "
                           "WHERE ID = ?"),
            {expansion, code, SelectedSystemID})) {
        systemGone();
        return;
    }
    if (const int row = selectedSystemRow(); row > 0) {
        MSFlexGrid1->setTextMatrix(row, 10, expansion);
        MSFlexGrid1->setTextMatrix(row, 11, code);
    }
}

void Frm预算计划体系设置::FitFormulaSubjectGrid() {
    Trap(budget::windowBox(), [this] {
        const int last = MSFlexGrid3->Rows() - 1;
        for (int r = 1; r <= last; ++r) {
            budget::paint(*MSFlexGrid3, r, 1, 2, budget::topLevel(MSFlexGrid3->TextMatrix(r, 1)));
        }
        budget::widen(*MSFlexGrid3, 1, last, 2, *this);
    });
}
