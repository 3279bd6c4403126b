// The subjects tab.
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/account_picker.h"
#include "budget/budget_window.h"
#include "budget/budget_window_parts.h"
#include "platform/controls.h"
#include "platform/flex_grid.h"

QWidget* Frm预算计划体系设置::buildSubjectsTab() {
    auto* page = new QWidget;

    Frame3 = platform::newFrame(page, QStringLiteral("Frame3"), QString());
    auto* header = new QVBoxLayout(Frame3);
    header->addWidget(headerRow(Frame3, 0, 1, 2, 3));

    Frame4 =
        platform::newFrame(page, QStringLiteral("Frame4"), QStringLiteral("预算体系明细科目列表"));
    MSFlexGrid2 = new platform::FlexGrid(Frame4);
    MSFlexGrid2->setObjectName(QStringLiteral("MSFlexGrid2"));
    MSFlexGrid2->setAccessibleName(QStringLiteral("预算体系明细科目列表"));
    MSFlexGrid2->setFormatString(QStringLiteral(
        "^序|<科目代码|<科目名称|^有公式|<数据来源|<数据代号|<数据名称|<月度预算|<起始日期|<终止"
        "日期|<备注|ID|"));
    Command26 = budget::button(Frame4, QStringLiteral("Command26"), QStringLiteral("插入一行"));
    Command27[0] = budget::button(Frame4, QStringLiteral("Command27(0)"), QStringLiteral("↑"));
    Command27[1] = budget::button(Frame4, QStringLiteral("Command27(1)"), QStringLiteral("↓"));
    Command28 = budget::button(Frame4, QStringLiteral("Command28"), QStringLiteral("保存序号"));
    Command27[0]->setAccessibleName(QStringLiteral("上移"));
    Command27[1]->setAccessibleName(QStringLiteral("下移"));
    auto* listButtons = new QHBoxLayout;
    for (QPushButton* b : {Command26, Command27[0], Command27[1], Command28}) {
        listButtons->addWidget(b);
    }
    listButtons->addStretch(1);
    auto* inList = new QVBoxLayout(Frame4);
    inList->addWidget(MSFlexGrid2, 1);
    inList->addLayout(listButtons);

    Frame5 = platform::newFrame(page, QStringLiteral("Frame5"), QString());
    Combo3 = budget::editableCombo(Frame5, QStringLiteral("Combo3"));
    Combo4 = budget::editableCombo(Frame5, QStringLiteral("Combo4"));
    Combo5 = budget::editableCombo(Frame5, QStringLiteral("Combo5"),
                                   {QStringLiteral("无"), QStringLiteral("有")});
    Combo6 =
        budget::editableCombo(Frame5, QStringLiteral("Combo6"),
                              {QStringLiteral("支出(报销)管理"), QStringLiteral("收入管理系统")});
    Combo7 = budget::editableCombo(Frame5, QStringLiteral("Combo7"));
    Combo8 = budget::editableCombo(Frame5, QStringLiteral("Combo8"));
    Combo9 = budget::editableCombo(Frame5, QStringLiteral("Combo9"),
                                   {QStringLiteral("按月输入"), QStringLiteral("平均分摊")});
    Text3[0] = budget::textBox(Frame5, QStringLiteral("Text3(0)"));
    Text3[1] = budget::textBox(Frame5, QStringLiteral("Text3(1)"));
    auto* fields = new QGridLayout;
    const auto put = [&](int row, int col, const QString& caption, QWidget* control, int span = 1) {
        fields->addWidget(labelled(Frame5, caption, control), row, col);
        fields->addWidget(control, row, col + 1, 1, span);
    };
    put(0, 0, QStringLiteral("科目代码"), Combo3);
    put(0, 2, QStringLiteral("科目名称"), Combo4);
    put(0, 4, QStringLiteral("有公式"), Combo5);
    put(0, 6, QStringLiteral("数据来源"), Combo6);
    put(1, 0, QStringLiteral("数据代号"), Combo7);
    put(1, 2, QStringLiteral("数据名称"), Combo8);
    put(1, 4, QStringLiteral("月度预算"), Combo9);
    put(1, 6, QStringLiteral("起始日期"), Text3[0]);
    put(2, 0, QStringLiteral("备注"), Text3[1], 7);
    for (int c : {1, 3, 5, 7}) {
        fields->setColumnStretch(c, 1);
    }

    Command41 = budget::button(Frame5, QStringLiteral("Command41"), QStringLiteral("会计科目浏览"));
    Command12 = budget::button(Frame5, QStringLiteral("Command12"), QStringLiteral("新增"));
    Command11 = budget::button(Frame5, QStringLiteral("Command11"), QStringLiteral("修改"));
    Command10 = budget::button(Frame5, QStringLiteral("Command10"), QStringLiteral("确定"));
    Command9 = budget::button(Frame5, QStringLiteral("Command9"), QStringLiteral("终止项目"));
    Command8 = budget::button(Frame5, QStringLiteral("Command8"), QStringLiteral("删除项目"));
    Command39 = budget::button(Frame5, QStringLiteral("Command39"), QStringLiteral("上一步"));
    Command7 = budget::button(Frame5, QStringLiteral("Command7"), QStringLiteral("下一步"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b :
         {Command41, Command12, Command11, Command10, Command9, Command8, Command39, Command7}) {
        buttons->addWidget(b);
    }
    auto* inEditor = new QVBoxLayout(Frame5);
    inEditor->addLayout(fields);
    inEditor->addLayout(buttons);

    // The picker is only for looking accounts up: no context word, nothing comes back.
    connect(Command41, &QPushButton::clicked, this, [] {
        Trap(budget::windowBox(), [] { frm会计科目浏览::Open(QString(), nullptr, true); });
    });

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Frame3);
    layout->addWidget(Frame4, 1);
    layout->addWidget(Frame5);
    return page;
}
