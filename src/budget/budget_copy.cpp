// The copy panel over the systems list.
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <optional>

#include "budget/budget_date.h"
#include "budget/budget_window.h"
#include "budget/budget_window_parts.h"
#include "platform/app_info.h"
#include "platform/controls.h"
#include "platform/flex_grid.h"
#include "platform/interaction.h"
#include "platform/list_helpers.h"
#include "platform/panel_keys.h"
#include "platform/placement.h"
#include "platform/text.h"
#include "session/audit_stamp.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"
#include "session/trap.h"
#include "session/write_under.h"

namespace {

// The copy titles its boxes with the program's name.
ErrorBox copyBox() {
    return ErrorBox::Text(platform::exeName());
}

// What the new system's row takes from the panel and the systems editor.
struct CopiedSystem {
    QString number;
    QString name;
    QString planWord;
    QString category;
    QString categoryCode;
    QDate startDate;
};

// Adds the system, its live subjects in their saved order with their formulas, and its plan
// steps; returns the new system's identity and its stored 平行审批. Runs inside the caller's
// transaction.
std::pair<qint64, qint64> copySystem(qint64 sourceId, const CopiedSystem& s,
                                     const QString& budgetType, const QString& control,
                                     const QString& remark, qint64 parallel) {
    const AuditStamp stamp = CurrentAuditStamp();
    const qint64 systemId = gConn.insert(
        QStringLiteral("INSERT INTO 预算体系索引 (体系编号, 体系名称, 预算计划字, 部门类别代号, "
                       "预算类型, 预算控制, 备注, 起始日期, 平行审批, updatedate, CzyDH) VALUES "
                       "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {s.number, s.name, s.planWord, s.categoryCode, textOrNull(budgetType), textOrNull(control),
         textOrNull(remark), s.startDate, parallel, stamp.time, stamp.operatorId});

    // The first formula row of each source subject that says it has one.
    QHash<qint64, std::pair<QVariant, QVariant>> formulas;
    gConn.forEach(
        QStringLiteral("SELECT 公式表.体系明细ID, 公式表.公式, 公式表.起始日期 FROM 公式表 INNER "
                       "JOIN 预算体系明细表 ON 公式表.体系明细ID = 预算体系明细表.ID WHERE "
                       "预算体系明细表.体系ID = ? AND 预算体系明细表.终止日期 IS NULL AND "
                       "预算体系明细表.是否有公式 <> 0 ORDER BY 公式表.ID"),
        {sourceId}, [&formulas](const db::CurrentRow& r) {
            const qint64 subject = r.value(0).toLongLong();
            if (!formulas.contains(subject)) {
                formulas.insert(subject, {r.value(1), r.value(2)});
            }
        });

    // Each source list is read whole before the copy's rows go in: the connection runs no
    // statement while a read is open on it.
    const db::Rows subjects = gConn.query(
        QStringLiteral("SELECT ID, 明细科目代号, 科目名称, 是否有公式, 数据来源, 对应数据代号, "
                       "对应数据名称, 月度预算输入方式, 备注, 起始日期 FROM 预算体系明细表 WHERE "
                       "体系ID = ? AND 终止日期 IS NULL ORDER BY 序, ID"),
        {sourceId});
    qint64 order = 0;
    for (const db::Row& r : subjects) {
        const bool hasFormula = r.value(3).toBool();
        const qint64 subjectId = gConn.insert(
            QStringLiteral("INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称, "
                           "是否有公式, 数据来源, 对应数据代号, 对应数据名称, 月度预算输入方式, "
                           "备注, 起始日期, updatedate, CzyDH) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?)"),
            {systemId, ++order, r.value(1), textOrNull(platform::Trim(r.text(2))),
             hasFormula ? 1 : 0, r.value(4), r.value(5), r.value(6), r.value(7), r.value(8),
             r.value(9), stamp.time, stamp.operatorId});
        const auto formula = formulas.constFind(r.toInt(0));
        if (hasFormula && formula != formulas.cend()) {
            gConn.insert(
                QStringLiteral("INSERT INTO 公式表 (体系明细ID, 公式, 起始日期, "
                               "updatedate, CzyDH) VALUES (?, ?, ?, ?, ?)"),
                {subjectId, formula->first, formula->second, stamp.time, stamp.operatorId});
        }
    }

    const db::Rows steps =
        gConn.query(QStringLiteral("SELECT 环节序号, 部门编号, 岗位编号, 起始日期, 备注 FROM "
                                   "预算审核路径设置 WHERE 体系ID = ? ORDER BY 环节序号, ID"),
                    {sourceId});
    for (const db::Row& r : steps) {
        gConn.insert(QStringLiteral("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, "
                                    "岗位编号, 起始日期, 备注, updatedate, czydh) VALUES (?, ?, "
                                    "?, ?, ?, ?, ?, ?)"),
                     {systemId, r.value(0), r.value(1), r.value(2), r.value(3), r.value(4),
                      stamp.time, stamp.operatorId});
    }
    return {systemId, parallel};
}

}  // namespace

void Frm预算计划体系设置::buildCopyPanel() {
    Frame10 = platform::newFrame(Frame1, QStringLiteral("Frame10"), QStringLiteral("选择"));
    for (int i : {6, 7, 8, 9}) {
        Text1[i] = budget::textBox(Frame10, QStringLiteral("Text1(%1)").arg(i));
    }
    Combo13 = budget::editableCombo(Frame10, QStringLiteral("Combo13"));
    Command17 = budget::button(Frame10, QStringLiteral("Command17"), QStringLiteral("确定"));
    Command18 = budget::button(Frame10, QStringLiteral("Command18"), QStringLiteral("取消"));
    new platform::PanelKeys(Frame10, Command18);

    auto* layout = new QGridLayout(Frame10);
    platform::putLabelled(layout, Frame10, 0, 0, QStringLiteral("体系编号"), Text1[7]);
    platform::putLabelled(layout, Frame10, 0, 2, QStringLiteral("体系名称"), Text1[6]);
    platform::putLabelled(layout, Frame10, 1, 0, QStringLiteral("部门类别"), Combo13);
    platform::putLabelled(layout, Frame10, 1, 2, QStringLiteral("预算计划字"), Text1[8]);
    platform::putLabelled(layout, Frame10, 2, 0, QStringLiteral("启用日期"), Text1[9]);
    layout->addLayout(budget::rightAligned({Command17, Command18}), 2, 2, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(3, 1);

    const QList<QWidget*> order{Text1[7], Text1[6],  Combo13,  Text1[8],
                                Text1[9], Command17, Command18};
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }

    // It lies over the list, which must not show through.
    Frame10->setAutoFillBackground(true);
    platform::place(Frame10, 3000, 0, 7200, 2100);
    Frame10->hide();

    connect(Command17, &QPushButton::clicked, this, [this] { Command17_Click(); });
    connect(Command18, &QPushButton::clicked, Frame10, &QWidget::hide);
}

void Frm预算计划体系设置::Command16_Click() {
    Trap(copyBox(), [this] {
        QCoreApplication::processEvents();
        if (SelectedSystemID <= 0) {
            return;
        }
        // Below the system it copies, or above it near the list's foot: its row stays whole
        // in sight. The row comes into view first; the list may have been scrolled off it.
        const int copied = std::max(MSFlexGrid1->Row(), 1);
        static_cast<QAbstractItemView*>(MSFlexGrid1)
            ->scrollTo(MSFlexGrid1->model()->index(copied, 0));
        const QRect row = MSFlexGrid1->cellRect(copied, 0);
        QWidget* rows = MSFlexGrid1->viewport();
        int top = rows->mapTo(Frame1, row.bottomLeft()).y() + 1;
        if (top + Frame10->height() > Frame1->height()) {
            top = std::max(rows->mapTo(Frame1, row.topLeft()).y() - Frame10->height(), 0);
        }
        Frame10->move(Frame10->x(), top);
        Frame10->show();
        Frame10->raise();
        Text1[7]->setFocus();
    });
}

void Frm预算计划体系设置::Command17_Click() {
    ui::Hourglass wait;
    Trap(copyBox(), [this] {
        // Nothing to copy once the systems editor's "新增" has cleared the selection.
        if (SelectedSystemID <= 0) {
            return;
        }
        CopiedSystem s;
        s.number = platform::Trim(Text1[7]->text());
        if (s.number.isEmpty()) {
            return ui::Refuse(QStringLiteral("请输入体系编号！"), Text1[7]);
        }
        if (data().IsExistByTYBH(s.number, 0)) {
            return ui::Refuse(QStringLiteral("体系编号已存在，请重新输入！"), Text1[7],
                              budget::windowRefusal());
        }
        s.name = platform::Trim(Text1[6]->text());
        if (s.name.isEmpty()) {
            return ui::Refuse(QStringLiteral("请输入体系名称！"), Text1[6]);
        }
        if (data().IsExistByTYMC(s.name, 0)) {
            return ui::Refuse(QStringLiteral("体系名称已存在，请重新输入！"), Text1[6],
                              budget::windowRefusal());
        }
        s.planWord = platform::Trim(Text1[8]->text());
        if (s.planWord.isEmpty()) {
            return ui::Refuse(QStringLiteral("请输入预算计划字！"), Text1[8]);
        }
        // A system without a known category would drop out of the list.
        s.category = platform::Trim(platform::ComboText(Combo13));
        s.categoryCode = s.category.isEmpty()
                             ? QString()
                             : data().GetNumByName(
                                   QStringLiteral("职能部门类别"), QStringLiteral("部门类别名称"),
                                   platform::ComboText(Combo13), QStringLiteral("部门类别代号"));
        if (s.categoryCode.isEmpty()) {
            return ui::Refuse(QStringLiteral("请选择部门类别！"), Combo13);
        }
        const std::optional<QDate> start = budget::BudgetDateOf(Text1[9]->text());
        if (!start) {
            return ui::Refuse(QStringLiteral("请输入"), Text1[9]);
        }
        s.startDate = *start;
        Frame10->hide();

        const QString budgetType = platform::Trim(platform::ComboText(Combo2));
        const QString control = platform::Trim(platform::ComboText(Combo12));
        const QString remark = platform::Trim(Text1[3]->text());
        std::pair<qint64, qint64> copied;
        // The source is read only while it is still the system the tabs show.
        if (!session::WriteUnderRecord(
                shownSystem_,
                [&] {
                    const qint64 parallel =
                        gConn
                            .scalar(
                                QStringLiteral("SELECT 平行审批 FROM 预算体系索引 WHERE ID = ?"),
                                {shownSystemId()})
                            .toLongLong();
                    copied = copySystem(shownSystemId(), s, budgetType, control, remark, parallel);
                },
                session::Answer([this] { systemGone(); }))) {
            return;
        }

        const int row = budget::appendNumberedRow(
            MSFlexGrid1,
            {s.number, s.name, s.planWord, s.category, budgetType, control,
             budget::BudgetDateText(s.startDate), QString(), remark, QString(), QString(),
             QString::number(copied.second), QString::number(copied.first)});
        WidenColumnsToRow(*MSFlexGrid1, row, 0, 8, *this);
    });
    QCoreApplication::processEvents();
}
