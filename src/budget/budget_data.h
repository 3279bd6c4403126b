#pragma once

#include <QDate>
#include <QString>

#include "db/rows.h"
#include "session/write_under.h"

class QComboBox;

// What a budget system row holds of the editor's values. Empty texts are stored as NULL; a
// null start date as NULL.
struct BudgetSystemFields {
    QString number;        // 体系编号
    QString name;          // 体系名称
    QString categoryCode;  // 部门类别代号
    QString budgetType;    // 预算类型
    QString control;       // 预算控制
    QDate startDate;       // 起始日期
    QString remark;        // 备注
    QString planWord;      // 预算计划字
};

// What a budget subject row holds of the editor's values.
struct BudgetSubjectFields {
    bool hasFormula = false;  // 是否有公式
    QString code;             // 明细科目代号
    QString name;             // 科目名称
    QString source;           // 数据来源
    QString dataCode;         // 对应数据代号
    QString dataName;         // 对应数据名称
    QString monthlyInput;     // 月度预算输入方式
    QDate startDate;          // 起始日期
    QString remark;           // 备注
};

// The budget tables as the budget window reads and writes them, on the shared connection.
// Every value is bound; table and column names are the caller's constants and must be plain
// names. A failure is raised to the caller (db::DbError), which shows it; nothing is written
// by a failed operation. Writes aimed at one row answer whether the row was there.
class cmdlYSTX {
public:
    // Systems with their category name; every system when the identity is 0 or less.
    db::Rows GetYSTXInfo(qint64 systemId);
    // The subjects of a system; the one subject when subjectId is above 0.
    db::Rows GetYSJHTXInfo(qint64 systemId, qint64 subjectId);
    // Deletes the system while it is as shown; false, and nothing deleted, when it is gone.
    // Its adjustment paths, filed by its number, go with it while no other system holds that
    // number, and each path's steps while no other path holds the path's number.
    bool DeleteYSTX(const session::ShownRecord& system);
    // Refills the combo with one column of a table in the order given; with a filter text,
    // only the rows whose index_text equals it. Rows added before a failure stay.
    void FillComboBoxFromSQL(QComboBox& combo, const QString& table, const QString& column,
                             const QString& orderColumn, const QString& indexText = {});
    // Selects the first item equal to the text; none when the text is empty or no item is.
    void SetComboValue(QComboBox& combo, const QString& text);
    // Another system (all of them when the identity is 0) has the number or the name; stopped
    // systems count.
    bool IsExistByTYBH(const QString& number, qint64 systemId);
    bool IsExistByTYMC(const QString& name, qint64 systemId);
    qint64 InsertYSTXInfo(const BudgetSystemFields& fields);
    // Rewrites the system. A new number takes the system's adjustment paths along when no
    // other system has the old one.
    bool UpdateYSTXInfo(qint64 systemId, const BudgetSystemFields& fields);
    // Stops the system as of today.
    bool StopYSTX(qint64 systemId);
    // The result column of the first row whose column equals the value; "" when none does.
    QString GetNumByName(const QString& table, const QString& column, const QString& value,
                         const QString& resultColumn);
    QString GetNameByNum(const QString& table, const QString& column, const QString& value,
                         const QString& resultColumn);
    // Stops the subject as of now (date and time).
    void StopYSJHTX(qint64 subjectId);
    qint64 InsertYSJHTXInfo(qint64 systemId, const BudgetSubjectFields& fields);
    bool UpdateYSJHTXInfo(qint64 subjectId, const BudgetSubjectFields& fields);
    // Replaces the subject's formula by one row (公式 NULL when empty), all or nothing.
    void InsertFormula(qint64 subjectId, const QString& formula);
    // The plan approval steps of a system with department and post names, by step number;
    // the one step when stepId is above 0.
    db::Rows GetYSSH(qint64 systemId, qint64 stepId);
    bool DeleteYSSH(qint64 stepId);
    // Another plan step, of any system, has the number.
    bool IsExistSHXH(qint64 stepNumber, qint64 stepId);
    qint64 InsertYSSH(qint64 systemId, qint64 stepNumber, const QString& deptCode,
                      const QString& postCode, const QString& remark);
    bool UpdateYSSH(qint64 stepId, qint64 stepNumber, const QString& deptCode,
                    const QString& postCode, const QString& remark);
    // The row of the table with the next higher (next) or next lower identity; empty at
    // either end.
    db::Rows GetPreviousOrNextInfo(const QString& table, qint64 id, bool next);
    // The formula rows of a subject; every row when the identity is 0 or less.
    db::Rows GetFormulaByID(qint64 subjectId);
    // Exchanges the numbers of a plan step holding number n and its neighbour above (up) or
    // below; false, and nothing written, when either no longer holds its number.
    bool UpdateHJXH(qint64 n, qint64 stepId, qint64 neighbourId, bool up);
};
