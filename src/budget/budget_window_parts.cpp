#include "budget/budget_window_parts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/controls.h"
#include "platform/flex_grid.h"
#include "platform/interaction.h"
#include "platform/number.h"
#include "platform/widest_text.h"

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
    grid->markShown(row);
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

void widen(platform::FlexGrid& grid, int firstRow, int lastRow, int last, const QWidget& window) {
    QFont bold = window.font();
    bold.setBold(true);
    // Each column's texts in the plain font and in bold.
    std::vector<platform::WidestText> plain(last + 1, platform::WidestText(window.font()));
    std::vector<platform::WidestText> boldTexts(last + 1, platform::WidestText(bold));
    for (int r = firstRow; r <= lastRow; ++r) {
        const bool top = topLevel(grid.TextMatrix(r, 1));
        for (int c = 0; c <= last; ++c) {
            (top && c >= 1 ? boldTexts : plain)[c].add(grid.TextMatrix(r, c));
        }
    }
    const auto wantedFor = [&grid](platform::WidestText& texts, const QFont& font) {
        const std::optional<QString> widest = texts.widest();
        return widest ? grid.TextWidth(*widest, font) + 90 : -1;
    };
    for (int c = 0; c <= last; ++c) {
        const int wanted =
            std::max(wantedFor(plain[c], window.font()), wantedFor(boldTexts[c], bold));
        if (wanted > grid.ColWidth(c)) {
            grid.setColWidth(c, wanted);
        }
    }
}

}  // namespace budget
