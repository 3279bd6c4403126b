#include "budget/budget_window_parts.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

#include "platform/controls.h"
#include "platform/flex_grid.h"
#include "platform/interaction.h"
#include "platform/number.h"

namespace budget {

namespace {
const QString kTitle = QStringLiteral("系统提示");
}

ErrorBox windowBox() {
    return ErrorBox::Text(kTitle);
}

void tell(const QString& text) {
    ui::MsgBox(text, ui::Buttons::Ok, ui::Icon::Information, kTitle);
}

ui::RefuseOptions windowRefusal() {
    return {.title = kTitle};
}

void say(const QString& text) {
    ui::MsgBox(text);
}

bool confirmed(const QString& question) {
    return ui::MsgBox(question, ui::Buttons::YesNo) == ui::Answer::Yes;
}

QLineEdit* textBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

QLineEdit* readOnlyBox(QWidget* parent, const QString& name) {
    QLineEdit* box = textBox(parent, name);
    box->setReadOnly(true);
    platform::shadeWhenReadOnly(box);
    return box;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(true);
    return b;
}

QComboBox* editableCombo(QWidget* parent, const QString& name, const QStringList& items) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    noChoice(combo);
    return combo;
}

QComboBox* fixedCombo(QWidget* parent, const QString& name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    return combo;
}

QHBoxLayout* rightAligned(std::initializer_list<QWidget*> controls) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget* control : controls) {
        row->addWidget(control);
    }
    return row;
}

int appendNumberedRow(platform::FlexGrid* grid, const QStringList& cells) {
    const int row = grid->Rows();
    grid->setRows(row + 1);
    grid->setRow(row);
    grid->setTextMatrix(row, 0, QString::number(row));
    for (int c = 0; c < cells.size(); ++c) {
        grid->setTextMatrix(row, c + 1, cells[c]);
    }
    return row;
}

std::optional<qint64> cellNumber(const platform::FlexGrid* grid, int row, int col) {
    if (row < 1 || row >= grid->Rows()) {
        return std::nullopt;
    }
    return platform::IntegerOf(grid->TextMatrix(row, col));
}

void noChoice(QComboBox* combo) {
    combo->setCurrentIndex(-1);
    if (combo->isEditable()) {
        combo->clearEditText();
    }
}

bool topLevel(const QString& code) {
    return code.size() < 5;
}

void highlightRow(platform::FlexGrid* grid, int row) {
    grid->setRow(row);
    grid->setCol(0);
    grid->setColSel(grid->Cols() - 1);
}

void paint(platform::FlexGrid& grid, int row, int first, int last, bool top) {
    static const QColor fore(0, 0, 255);
    static const QColor back(100, 255, 255);
    for (int c = first; c <= last; ++c) {
        grid.setCellForeColor(row, c, top ? fore : QColor());
        grid.setCellBackColor(row, c, top ? back : QColor());
        grid.setCellFontBold(row, c, top);
    }
}

// Each column's widest text is found by its characters' advances, each character measured
// once, and only that text is measured whole: a listing of thousands of rows shapes a few
// texts, not every one.
void widen(platform::FlexGrid& grid, int firstRow, int lastRow, int last, const QWidget& window) {
    QFont bold = window.font();
    bold.setBold(true);
    const QFontMetrics plainMetrics(window.font());
    const QFontMetrics boldMetrics(bold);
    QHash<char16_t, int> plainAdvances;
    QHash<char16_t, int> boldAdvances;
    struct Widest {
        int estimate = -1;
        int row = 0;
        bool bold = false;
    };
    std::vector<Widest> widest(last + 1);
    for (int r = firstRow; r <= lastRow; ++r) {
        const bool top = topLevel(grid.TextMatrix(r, 1));
        for (int c = 0; c <= last; ++c) {
            const bool isBold = top && c >= 1;
            QHash<char16_t, int>& advances = isBold ? boldAdvances : plainAdvances;
            int estimate = 0;
            for (const QChar ch : grid.TextMatrix(r, c)) {
                auto advance = advances.constFind(ch.unicode());
                if (advance == advances.cend()) {
                    advance = advances.insert(
                        ch.unicode(), (isBold ? boldMetrics : plainMetrics).horizontalAdvance(ch));
                }
                estimate += *advance;
            }
            if (estimate > widest[c].estimate) {
                widest[c] = {estimate, r, isBold};
            }
        }
    }
    for (int c = 0; c <= last; ++c) {
        if (widest[c].estimate < 0) {
            continue;
        }
        const int wanted = grid.TextWidth(grid.TextMatrix(widest[c].row, c),
                                          widest[c].bold ? bold : window.font()) +
                           90;
        if (wanted > grid.ColWidth(c)) {
            grid.setColWidth(c, wanted);
        }
    }
}

}  // namespace budget
