#include "budget/budget_data.h"

#include <QComboBox>
#include <QRegularExpression>
#include <stdexcept>

#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/list_helpers.h"
#include "session/audit_stamp.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"
#include "session/step_list.h"
#include "session/write_under.h"

namespace {

// A table or column name goes into the statement's text, so it must be a plain name.
QString plainName(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[\\p{L}\\p{N}_]+$"));
    if (!plain.match(name).hasMatch()) {
        throw std::invalid_argument(QStringLiteral("无效的表名或列名：%1").arg(name).toStdString());
    }
    return name;
}

QVariant dateOrNull(const QDate& date) {
    return valueOrNull(date.isValid() ? std::optional(date) : std::nullopt);
}

// A start date the user left as it was stored is written back as stored.
QVariant startDateToStore(const QDate& date, const QVariant& stored) {
    return platform::DateToStore(date.isValid() ? std::optional(date) : std::nullopt, stored);
}

bool anyRow(const QString& sql, const QVariantList& params) {
    return !gConn.query(sql, params).empty();
}

QString lookUp(const QString& table, const QString& column, const QString& value,
               const QString& resultColumn) {
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                            .arg(plainName(resultColumn), plainName(table), plainName(column));
    const db::Rows rows = gConn.query(sql, {value});
    return rows.empty() ? QString() : rows.front().text(0);
}

const session::StepList kPlanSteps{QStringLiteral("预算审核路径设置"), QStringLiteral("ID"),
                                   QStringLiteral("环节序号"), QString(), QVariant()};

}  // namespace

db::Rows cmdlYSTX::GetYSTXInfo(qint64 systemId) {
    QString sql = QStringLiteral(
        "SELECT A.*, B.部门类别名称 FROM 预算体系索引 A INNER JOIN 职能部门类别 B ON "
        "A.部门类别代号 = B.部门类别代号");
    QVariantList params;
    if (systemId > 0) {
        sql += QStringLiteral(" WHERE A.ID = ?");
        params << systemId;
    }
    return gConn.query(sql + QStringLiteral(" ORDER BY A.ID"), params);
}

db::Rows cmdlYSTX::GetYSJHTXInfo(qint64 systemId, qint64 subjectId) {
    QString sql = QStringLiteral("SELECT * FROM 预算体系明细表 WHERE 体系ID = ?");
    QVariantList params{systemId};
    if (subjectId > 0) {
        sql += QStringLiteral(" AND ID = ?");
        params << subjectId;
    }
    return gConn.query(sql + QStringLiteral(" ORDER BY ID"), params);
}

bool cmdlYSTX::DeleteYSTX(const session::ShownRecord& system) {
    const auto outcome = session::WriteUnderRecord(system, [&] {
        session::DeleteShownRow(system);
        // The paths go only while no other system holds the number; each path's steps only
        // while no other path holds the path's number.
        const db::Rows paths = gConn.query(
            QStringLiteral("SELECT ID, 审批路径编号 FROM 预算调整审批路径设置 WHERE 体系编号 = ? "
                           "AND NOT EXISTS (SELECT 1 FROM 预算体系索引 WHERE 体系编号 = ?)"),
            {system.key.value, system.key.value});
        session::DeleteFiledRows(system, QStringLiteral("预算调整审批路径设置"),
                                 QStringLiteral("体系编号"));
        for (const db::Row& path : paths) {
            session::DeleteFiledRows(
                session::RecordWithId(QStringLiteral("预算调整审批路径设置"),
                                      {QStringLiteral("ID"), path.value(0)},
                                      {QStringLiteral("审批路径编号"), path.value(1)}),
                QStringLiteral("预算调整审批路径"), QStringLiteral("审批路径编号"));
        }
        return session::Wrote::Yes;
    });
    return outcome == session::WriteUnder::Written;
}

void cmdlYSTX::FillComboBoxFromSQL(QComboBox& combo, const QString& table, const QString& column,
                                   const QString& orderColumn, const QString& indexText) {
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(plainName(column), plainName(table));
    QVariantList params;
    if (!indexText.isEmpty()) {
        sql += QStringLiteral(" WHERE index_text = ?");
        params << indexText;
    }
    sql += QStringLiteral(" ORDER BY %1").arg(plainName(orderColumn));
    // Read whole before the list changes: a failed read keeps the items it had.
    QStringList texts;
    gConn.forEach(sql, params, [&texts](const db::CurrentRow& row) { texts << row.text(0); });
    platform::SetItems(&combo, texts);
    combo.setCurrentIndex(-1);
}

void cmdlYSTX::SetComboValue(QComboBox& combo, const QString& text) {
    combo.setCurrentIndex(-1);
    if (text.isEmpty()) {
        return;
    }
    const int index = combo.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        combo.setCurrentIndex(index);
    }
}

bool cmdlYSTX::IsExistByTYBH(const QString& number, qint64 systemId) {
    return anyRow(QStringLiteral("SELECT ID FROM 预算体系索引 WHERE 体系编号 = ? AND ID <> ?"),
                  {number, systemId});
}

bool cmdlYSTX::IsExistByTYMC(const QString& name, qint64 systemId) {
    return anyRow(QStringLiteral("SELECT ID FROM 预算体系索引 WHERE 体系名称 = ? AND ID <> ?"),
                  {name, systemId});
}

qint64 cmdlYSTX::InsertYSTXInfo(const BudgetSystemFields& f) {
    const AuditStamp stamp = CurrentAuditStamp();
    return gConn.insert(
        QStringLiteral("INSERT INTO 预算体系索引 (体系编号, 体系名称, 预算计划字, 部门类别代号, "
                       "预算类型, 预算控制, 备注, 起始日期, updatedate, CzyDH) VALUES (?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, ?)"),
        {textOrNull(f.number), textOrNull(f.name), textOrNull(f.planWord),
         textOrNull(f.categoryCode), textOrNull(f.budgetType), textOrNull(f.control),
         textOrNull(f.remark), dateOrNull(f.startDate), stamp.time, stamp.operatorId});
}

bool cmdlYSTX::UpdateYSTXInfo(qint64 systemId, const BudgetSystemFields& f) {
    db::Transaction t(gConn);
    const db::Rows rows = gConn.query(
        QStringLiteral("SELECT 体系编号, 起始日期 FROM 预算体系索引 WHERE ID = ?"), {systemId});
    if (rows.empty()) {
        return false;
    }
    const QVariant oldNumber = rows.front().value(0);
    const AuditStamp stamp = CurrentAuditStamp();
    if (!gConn.execOne(
            QStringLiteral("UPDATE 预算体系索引 SET 体系编号 = ?, 体系名称 = ?, 预算计划字 = ?, "
                           "部门类别代号 = ?, 预算类型 = ?, 预算控制 = ?, 备注 = ?, 起始日期 = ?, "
                           "updatedate = ?, CzyDH = ? WHERE ID = ?"),
            {textOrNull(f.number), textOrNull(f.name), textOrNull(f.planWord),
             textOrNull(f.categoryCode), textOrNull(f.budgetType), textOrNull(f.control),
             textOrNull(f.remark), startDateToStore(f.startDate, rows.front().value(1)), stamp.time,
             stamp.operatorId, systemId})) {
        return false;
    }
    // Paths are filed by the number: they follow a new one unless another system keeps the old.
    if (!oldNumber.isNull() && oldNumber.toString() != f.number &&
        !IsExistByTYBH(oldNumber.toString(), systemId)) {
        gConn.exec(
            QStringLiteral("UPDATE 预算调整审批路径设置 SET 体系编号 = ? WHERE 体系编号 = ?"),
            {textOrNull(f.number), oldNumber});
    }
    t.commit();
    return true;
}

bool cmdlYSTX::StopYSTX(qint64 systemId) {
    const AuditStamp stamp = CurrentAuditStamp();
    return gConn.execOne(
        QStringLiteral(
            "UPDATE 预算体系索引 SET 终止日期 = ?, updatedate = ?, CzyDH = ? WHERE ID = ?"),
        {platform::today(), stamp.time, stamp.operatorId, systemId});
}

QString cmdlYSTX::GetNumByName(const QString& table, const QString& column, const QString& value,
                               const QString& resultColumn) {
    return lookUp(table, column, value, resultColumn);
}

QString cmdlYSTX::GetNameByNum(const QString& table, const QString& column, const QString& value,
                               const QString& resultColumn) {
    return lookUp(table, column, value, resultColumn);
}

void cmdlYSTX::StopYSJHTX(qint64 subjectId) {
    const AuditStamp stamp = CurrentAuditStamp();
    gConn.exec(
        QStringLiteral(
            "UPDATE 预算体系明细表 SET 终止日期 = ?, updatedate = ?, CzyDH = ? WHERE ID = ?"),
        {platform::now(), stamp.time, stamp.operatorId, subjectId});
}

qint64 cmdlYSTX::InsertYSJHTXInfo(qint64 systemId, const BudgetSubjectFields& f) {
    const AuditStamp stamp = CurrentAuditStamp();
    return gConn.insert(
        QStringLiteral("INSERT INTO 预算体系明细表 (体系ID, 明细科目代号, 科目名称, 是否有公式, "
                       "数据来源, 对应数据名称, 对应数据代号, 月度预算输入方式, 备注, 起始日期, "
                       "updatedate, CzyDH) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {systemId, textOrNull(f.code), textOrNull(f.name), f.hasFormula ? 1 : 0,
         textOrNull(f.source), textOrNull(f.dataName), textOrNull(f.dataCode),
         textOrNull(f.monthlyInput), textOrNull(f.remark), dateOrNull(f.startDate), stamp.time,
         stamp.operatorId});
}

bool cmdlYSTX::UpdateYSJHTXInfo(qint64 subjectId, const BudgetSubjectFields& f) {
    db::Transaction t(gConn);
    const db::Rows rows = gConn.query(
        QStringLiteral("SELECT 起始日期 FROM 预算体系明细表 WHERE ID = ?"), {subjectId});
    if (rows.empty()) {
        return false;
    }
    const AuditStamp stamp = CurrentAuditStamp();
    if (!gConn.execOne(
            QStringLiteral("UPDATE 预算体系明细表 SET 明细科目代号 = ?, 科目名称 = ?, 是否有公式 = "
                           "?, 数据来源 = ?, 对应数据名称 = ?, 对应数据代号 = ?, 月度预算输入方式 "
                           "= ?, 备注 = ?, 起始日期 = ?, updatedate = ?, CzyDH = ? WHERE ID = ?"),
            {textOrNull(f.code), textOrNull(f.name), f.hasFormula ? 1 : 0, textOrNull(f.source),
             textOrNull(f.dataName), textOrNull(f.dataCode), textOrNull(f.monthlyInput),
             textOrNull(f.remark), startDateToStore(f.startDate, rows.front().value(0)), stamp.time,
             stamp.operatorId, subjectId})) {
        return false;
    }
    t.commit();
    return true;
}

void cmdlYSTX::InsertFormula(qint64 subjectId, const QString& formula) {
    db::Transaction t(gConn);
    gConn.exec(QStringLiteral("DELETE FROM 公式表 WHERE 体系明细ID = ?"), {subjectId});
    const AuditStamp stamp = CurrentAuditStamp();
    gConn.insert(QStringLiteral("INSERT INTO 公式表 (体系明细ID, 公式, 起始日期, updatedate, "
                                "CzyDH) VALUES (?, ?, ?, ?, ?)"),
                 {subjectId, textOrNull(formula), platform::today(), stamp.time, stamp.operatorId});
    t.commit();
}

db::Rows cmdlYSTX::GetYSSH(qint64 systemId, qint64 stepId) {
    QString sql = QStringLiteral(
        "SELECT A.*, B.职能部门名称, C.岗位代号, C.岗位名称 FROM 预算审核路径设置 A INNER JOIN "
        "职能部门new B ON A.部门编号 = B.职能部门编号 INNER JOIN 岗位信息new C ON A.岗位编号 = "
        "C.岗位代号 WHERE A.体系ID = ?");
    QVariantList params{systemId};
    if (stepId > 0) {
        sql += QStringLiteral(" AND A.ID = ?");
        params << stepId;
    }
    return gConn.query(sql + QStringLiteral(" ORDER BY A.环节序号"), params);
}

bool cmdlYSTX::DeleteYSSH(qint64 stepId) {
    return gConn.execOne(QStringLiteral("DELETE FROM 预算审核路径设置 WHERE ID = ?"), {stepId});
}

bool cmdlYSTX::IsExistSHXH(qint64 stepNumber, qint64 stepId) {
    return anyRow(QStringLiteral("SELECT ID FROM 预算审核路径设置 WHERE 环节序号 = ? AND ID <> ?"),
                  {stepNumber, stepId});
}

qint64 cmdlYSTX::InsertYSSH(qint64 systemId, qint64 stepNumber, const QString& deptCode,
                            const QString& postCode, const QString& remark) {
    const AuditStamp stamp = CurrentAuditStamp();
    return gConn.insert(
        QStringLiteral("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号, "
                       "起始日期, 备注, updatedate, czydh) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {systemId, stepNumber, textOrNull(deptCode), textOrNull(postCode), platform::today(),
         textOrNull(remark), stamp.time, stamp.operatorId});
}

bool cmdlYSTX::UpdateYSSH(qint64 stepId, qint64 stepNumber, const QString& deptCode,
                          const QString& postCode, const QString& remark) {
    const AuditStamp stamp = CurrentAuditStamp();
    return gConn.execOne(
        QStringLiteral("UPDATE 预算审核路径设置 SET 环节序号 = ?, 部门编号 = ?, 岗位编号 = ?, "
                       "起始日期 = ?, 备注 = ?, updatedate = ?, czydh = ? WHERE ID = ?"),
        {stepNumber, textOrNull(deptCode), textOrNull(postCode), platform::today(),
         textOrNull(remark), stamp.time, stamp.operatorId, stepId});
}

db::Rows cmdlYSTX::GetPreviousOrNextInfo(const QString& table, qint64 id, bool next) {
    const QString t = plainName(table);
    const QString sql =
        next ? QStringLiteral("SELECT * FROM %1 WHERE ID = (SELECT MIN(ID) FROM %1 WHERE ID > ?)")
             : QStringLiteral("SELECT * FROM %1 WHERE ID = (SELECT MAX(ID) FROM %1 WHERE ID < ?)");
    return gConn.query(sql.arg(t), {id});
}

db::Rows cmdlYSTX::GetFormulaByID(qint64 subjectId) {
    if (subjectId > 0) {
        return gConn.query(QStringLiteral("SELECT * FROM 公式表 WHERE 体系明细ID = ? ORDER BY ID"),
                           {subjectId});
    }
    return gConn.query(QStringLiteral("SELECT * FROM 公式表 ORDER BY ID"));
}

bool cmdlYSTX::UpdateHJXH(qint64 n, qint64 stepId, qint64 neighbourId, bool up) {
    return session::SwapStepNumbers(gConn, kPlanSteps, {stepId, n},
                                    {neighbourId, up ? n - 1 : n + 1});
}
