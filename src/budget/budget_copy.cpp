// The copy panel over the systems list.
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "budget/budget_window.h"
#include "budget/budget_window_parts.h"
#include "platform/controls.h"
#include "platform/placement.h"

void Frm预算计划体系设置::buildCopyPanel() {
    Frame10 = platform::newFrame(Frame1, QStringLiteral("Frame10"), QStringLiteral("选择"));
    for (int i : {6, 7, 8, 9}) {
        Text1[i] = budget::textBox(Frame10, QStringLiteral("Text1(%1)").arg(i));
    }
    Combo13 = budget::editableCombo(Frame10, QStringLiteral("Combo13"));
    Command17 = budget::button(Frame10, QStringLiteral("Command17"), QStringLiteral("确定"));
    Command18 = budget::button(Frame10, QStringLiteral("Command18"), QStringLiteral("取消"));

    auto* layout = new QGridLayout(Frame10);
    const auto put = [&](int row, int col, const QString& caption, QWidget* control) {
        layout->addWidget(labelled(Frame10, caption, control), row, col);
        layout->addWidget(control, row, col + 1);
    };
    put(0, 0, QStringLiteral("体系编号"), Text1[7]);
    put(0, 2, QStringLiteral("体系名称"), Text1[6]);
    put(1, 0, QStringLiteral("部门类别"), Combo13);
    put(1, 2, QStringLiteral("预算计划字"), Text1[8]);
    put(2, 0, QStringLiteral("启用日期"), Text1[9]);
    layout->addWidget(Command17, 2, 2);
    layout->addWidget(Command18, 2, 3);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(3, 1);

    // It lies over the list, which must not show through.
    Frame10->setAutoFillBackground(true);
    platform::place(Frame10, 3000, 900, 7200, 2100);
    Frame10->hide();
}
