// The adjustment tab: adjustment approval paths and their steps.
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "budget/budget_window.h"
#include "budget/budget_window_parts.h"
#include "organization/department_tree.h"
#include "platform/controls.h"
#include "platform/flex_grid.h"
#include "platform/images.h"
#include "platform/tree_view.h"

QWidget* Frm预算计划体系设置::buildAdjustmentTab() {
    auto* page = new QWidget;

    Frame8[1] = platform::newFrame(page, QStringLiteral("Frame8(1)"), QString());
    auto* header = new QVBoxLayout(Frame8[1]);
    header->addWidget(headerRow(Frame8[1], 14, 15, 16, 17));

    MSFlexGrid6 = new platform::FlexGrid(page);
    MSFlexGrid6->setObjectName(QStringLiteral("MSFlexGrid6"));
    MSFlexGrid6->setAccessibleName(QStringLiteral("预算调整审批路径"));
    MSFlexGrid6->setFormatString(
        QStringLiteral("^序|<路径编号|<路径名称|>利润调整额上限|>利润调整额下限|<调整科目类别|<"
                       "设置日期|<终止日期|<"
                       "说明|"));

    for (int i = 0; i < static_cast<int>(Text7.size()); ++i) {
        Text7[i] = budget::textBox(page, QStringLiteral("Text7(%1)").arg(i));
    }
    Combo15 = budget::fixedCombo(page, QStringLiteral("Combo15"));
    Command19 =
        budget::button(page, QStringLiteral("Command19"), QStringLiteral("调整科目类别设置"));
    const QStringList pathCaptions{"新增", "保存", "终止", "删除"};
    for (int i = 0; i < static_cast<int>(Command20.size()); ++i) {
        Command20[i] =
            budget::button(page, QStringLiteral("Command20(%1)").arg(i), pathCaptions[i]);
    }
    auto* pathEditor = new QGridLayout;
    const auto put = [&](int row, int col, const QString& caption, QWidget* control, int span = 1) {
        pathEditor->addWidget(labelled(page, caption, control), row, col);
        pathEditor->addWidget(control, row, col + 1, 1, span);
    };
    put(0, 0, QStringLiteral("编号"), Text7[0]);
    put(0, 2, QStringLiteral("名称"), Text7[1]);
    put(0, 4, QStringLiteral("上限"), Text7[2]);
    put(0, 6, QStringLiteral("下限"), Text7[3]);
    pathEditor->addWidget(new QLabel(QStringLiteral("(元)"), page), 0, 8);
    put(1, 0, QStringLiteral("说明"), Text7[4], 3);
    put(1, 4, QStringLiteral("调整科目类别"), Combo15, 1);
    pathEditor->addWidget(Command19, 1, 6, 1, 3);
    auto* pathButtons = new QHBoxLayout;
    pathButtons->addStretch(1);
    for (QPushButton* b : Command20) {
        pathButtons->addWidget(b);
    }
    pathEditor->addLayout(pathButtons, 2, 0, 1, 9);
    for (int c : {1, 3, 5, 7}) {
        pathEditor->setColumnStretch(c, 1);
    }

    MSFlexGrid5 = new platform::FlexGrid(page);
    MSFlexGrid5->setObjectName(QStringLiteral("MSFlexGrid5"));
    MSFlexGrid5->setAccessibleName(QStringLiteral("审批环节"));
    MSFlexGrid5->setFormatString(QStringLiteral("^序|<部门|<岗位|||"));

    Text8[0] = budget::textBox(page, QStringLiteral("Text8(0)"));
    Text8[1] = budget::textBox(page, QStringLiteral("Text8(1)"));
    Command21[0] = budget::button(page, QStringLiteral("Command21(0)"), QStringLiteral("↑"));
    Command21[1] = budget::button(page, QStringLiteral("Command21(1)"), QStringLiteral("↓"));
    Command21[0]->setAccessibleName(QStringLiteral("上移"));
    Command21[1]->setAccessibleName(QStringLiteral("下移"));
    Command22 = budget::button(page, QStringLiteral("Command22"), QStringLiteral("…"));
    Command22->setAccessibleName(QStringLiteral("选择部门"));
    TreeView1 = new platform::TreeView(page);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(QStringLiteral("审批部门"));
    TreeView1->setImageList(platform::standardImageList());
    TreeView1->hide();
    deptTree_ = std::make_unique<DeptTree>(
        *TreeView1, DeptTree::Options{DeptTree::Order::Code, 1, DeptTree::Posts::None,
                                      DeptTree::PostText::NameAndHolder, false});
    Combo16 = budget::fixedCombo(page, QStringLiteral("Combo16"));
    const QStringList stepCaptions{"新增", "保存", "删除"};
    for (int i = 0; i < static_cast<int>(Command25.size()); ++i) {
        Command25[i] =
            budget::button(page, QStringLiteral("Command25(%1)").arg(i), stepCaptions[i]);
    }
    Command24 = budget::button(page, QStringLiteral("Command24"), QStringLiteral("上一步"));

    auto* stepEditor = new QGridLayout;
    stepEditor->addWidget(labelled(page, QStringLiteral("审批环节序号"), Text8[0]), 0, 0);
    stepEditor->addWidget(Text8[0], 0, 1);
    stepEditor->addWidget(Command21[0], 0, 2);
    stepEditor->addWidget(Command21[1], 0, 3);
    stepEditor->addWidget(labelled(page, QStringLiteral("审批部门名称"), Text8[1]), 1, 0);
    stepEditor->addWidget(Text8[1], 1, 1, 1, 2);
    stepEditor->addWidget(Command22, 1, 3);
    stepEditor->addWidget(TreeView1, 2, 1, 1, 3);
    stepEditor->addWidget(labelled(page, QStringLiteral("审批岗位名称"), Combo16), 3, 0);
    stepEditor->addWidget(Combo16, 3, 1, 1, 3);
    auto* stepButtons = new QHBoxLayout;
    for (QPushButton* b : Command25) {
        stepButtons->addWidget(b);
    }
    stepEditor->addLayout(stepButtons, 4, 0, 1, 4);
    stepEditor->setRowStretch(5, 1);
    auto* navigation = new QHBoxLayout;
    navigation->addStretch(1);
    navigation->addWidget(Command24);
    stepEditor->addLayout(navigation, 6, 0, 1, 4);
    stepEditor->setColumnStretch(1, 1);

    auto* lower = new QHBoxLayout;
    lower->addWidget(MSFlexGrid5, 1);
    lower->addLayout(stepEditor, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Frame8[1]);
    layout->addWidget(MSFlexGrid6, 1);
    layout->addLayout(pathEditor);
    layout->addLayout(lower, 1);
    return page;
}
