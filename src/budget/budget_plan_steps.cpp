// The plan approval steps tab.
#include <QCheckBox>
#include <QComboBox>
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

QWidget* Frm预算计划体系设置::buildPlanStepsTab() {
    auto* page = new QWidget;

    Frame8[0] = platform::newFrame(page, QStringLiteral("Frame8(0)"), QString());
    auto* header = new QVBoxLayout(Frame8[0]);
    header->addWidget(headerRow(Frame8[0], 13, 12, 11, 10));

    Frame9 = platform::newFrame(page, QStringLiteral("Frame9"), QStringLiteral("审批环节列表"));
    MSFlexGrid4 = new platform::FlexGrid(Frame9);
    MSFlexGrid4->setObjectName(QStringLiteral("MSFlexGrid4"));
    MSFlexGrid4->setAccessibleName(QStringLiteral("审批环节列表"));
    MSFlexGrid4->setFormatString(
        QStringLiteral("^序|^环节序号|<部门名称|<岗位名称|<备注|部门代号|岗位代号|ID|"));
    Command36 = budget::button(Frame9, QStringLiteral("Command36"), QStringLiteral("刷新列表"));
    auto* inList = new QVBoxLayout(Frame9);
    inList->addWidget(MSFlexGrid4, 1);
    auto* refreshRow = new QHBoxLayout;
    refreshRow->addStretch(1);
    refreshRow->addWidget(Command36);
    inList->addLayout(refreshRow);

    Check2 = platform::newCheckBox(page, QStringLiteral("Check2"),
                                   QStringLiteral("审批时采用平行审批方式"), 0, 0, 3000);
    Text5 = budget::textBox(page, QStringLiteral("Text5"));
    platform::shadeWhenReadOnly(Text5);
    Command32[0] = budget::button(page, QStringLiteral("Command32(0)"), QStringLiteral("↑"));
    Command32[1] = budget::button(page, QStringLiteral("Command32(1)"), QStringLiteral("↓"));
    Command32[0]->setAccessibleName(QStringLiteral("上移"));
    Command32[1]->setAccessibleName(QStringLiteral("下移"));
    Combo10 = budget::editableCombo(page, QStringLiteral("Combo10"));
    Combo11 = budget::editableCombo(page, QStringLiteral("Combo11"));
    Text6 = new QPlainTextEdit(page);
    Text6->setObjectName(QStringLiteral("Text6"));
    Command33 = budget::button(page, QStringLiteral("Command33"), QStringLiteral("新增"));
    Command34 = budget::button(page, QStringLiteral("Command34"), QStringLiteral("删除"));
    Command35 = budget::button(page, QStringLiteral("Command35"), QStringLiteral("确定"));
    Command40 = budget::button(page, QStringLiteral("Command40"), QStringLiteral("上一步"));
    Command23 = budget::button(page, QStringLiteral("Command23"), QStringLiteral("下一步"));

    auto* editor = new QGridLayout;
    editor->addWidget(Check2, 0, 0, 1, 4);
    editor->addWidget(labelled(page, QStringLiteral("环节序号"), Text5), 1, 0);
    editor->addWidget(Text5, 1, 1);
    editor->addWidget(Command32[0], 1, 2);
    editor->addWidget(Command32[1], 1, 3);
    editor->addWidget(labelled(page, QStringLiteral("部门名称"), Combo10), 2, 0);
    editor->addWidget(Combo10, 2, 1, 1, 3);
    editor->addWidget(labelled(page, QStringLiteral("岗位名称"), Combo11), 3, 0);
    editor->addWidget(Combo11, 3, 1, 1, 3);
    editor->addWidget(labelled(page, QStringLiteral("备注"), Text6), 4, 0, Qt::AlignTop);
    editor->addWidget(Text6, 4, 1, 1, 3);
    auto* editButtons = new QHBoxLayout;
    for (QPushButton* b : {Command33, Command34, Command35}) {
        editButtons->addWidget(b);
    }
    editor->addLayout(editButtons, 5, 0, 1, 4);
    editor->setRowStretch(6, 1);
    auto* navigation = new QHBoxLayout;
    navigation->addStretch(1);
    navigation->addWidget(Command40);
    navigation->addWidget(Command23);
    editor->addLayout(navigation, 7, 0, 1, 4);
    editor->setColumnStretch(1, 1);

    auto* body = new QHBoxLayout;
    body->addWidget(Frame9, 3);
    body->addLayout(editor, 2);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Frame8[0]);
    layout->addLayout(body, 1);
    return page;
}
