// The formula tab: the subjects, the formula keypad and the profit formula.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "budget/budget_window.h"
#include "budget/budget_window_parts.h"
#include "platform/controls.h"
#include "platform/flex_grid.h"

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
    Text9->setAccessibleName(QStringLiteral("行号"));
    auto* subjectRow = new QHBoxLayout;
    subjectRow->addWidget(labelled(Frame6, QStringLiteral("科目代码"), Text2[8]));
    subjectRow->addWidget(Text2[8], 1);
    subjectRow->addWidget(labelled(Frame6, QStringLiteral("科目名称"), Text2[9]));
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
    MSFlexGrid3->setFormatString(QStringLiteral("^序|<科目代码|<科目名称|"));
    auto* inList = new QVBoxLayout(Frame7);
    inList->addWidget(MSFlexGrid3);

    auto* right = new QVBoxLayout;
    Text4 = new QPlainTextEdit(page);
    Text4->setObjectName(QStringLiteral("Text4"));
    right->addWidget(labelled(page, QStringLiteral("计算公式"), Text4));
    right->addWidget(Text4, 1);
    Label2 = new QLabel(page);
    Label2->setObjectName(QStringLiteral("Label2"));
    right->addWidget(Label2);

    const QStringList keys{"1", "2", "3", "4", "5", "6", "7", "8", "9",
                           "0", ".", "(", ")", "+", "-", "*", "/"};
    auto* keypad = new QGridLayout;
    for (int i = 0; i < static_cast<int>(Command13.size()); ++i) {
        Command13[i] = budget::button(page, QStringLiteral("Command13(%1)").arg(i), keys[i]);
        keypad->addWidget(Command13[i], i / 6, i % 6);
    }
    Command29[0] = budget::button(page, QStringLiteral("Command29(0)"), QStringLiteral("←"));
    Command29[1] = budget::button(page, QStringLiteral("Command29(1)"), QStringLiteral("→"));
    Command29[0]->setAccessibleName(QStringLiteral("左移"));
    Command29[1]->setAccessibleName(QStringLiteral("右移"));
    Command15 = budget::button(page, QStringLiteral("Command15"), QStringLiteral("del"));
    Command14 = budget::button(page, QStringLiteral("Command14"), QStringLiteral("back"));
    keypad->addWidget(Command29[0], 2, 5);
    keypad->addWidget(Command29[1], 3, 0);
    keypad->addWidget(Command15, 3, 1);
    keypad->addWidget(Command14, 3, 2);
    Command30 = budget::button(page, QStringLiteral("Command30"), QStringLiteral("清除公式"));
    Command31 = budget::button(page, QStringLiteral("Command31"), QStringLiteral("保存公式"));
    keypad->addWidget(Command30, 3, 3, 1, 1);
    keypad->addWidget(Command31, 3, 4, 1, 2);
    right->addLayout(keypad);

    Text10 = budget::textBox(page, QStringLiteral("Text10"));
    auto* profitRow = new QHBoxLayout;
    profitRow->addWidget(labelled(page, QStringLiteral("请输入利润或费用合计科目"), Text10));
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
