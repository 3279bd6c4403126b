/*
 * Writes and reads the employee archive tables through the shared connection gConn. Each public
 * method wraps its statements in trapped or read, so a failure becomes false or an empty optional.
 * The three side tables all go through updateSideTable, which builds one parameterised UPDATE from
 * a column list and a value list paired by position, stamped with AuditTimeText. The edit-list and
 * photo methods bind their own statements, and every bound text first passes through quoted.
 */
#include "organization/employee_archive.h"

#include <QIODevice>
#include <QStringList>
#include <functional>
#include <stdexcept>

#include "session/audit_stamp.h"
#include "session/shared_connection.h"
#include "session/trap.h"

namespace {

// A failure shows its description alone and the method returns false.
bool trapped(const std::function<void()>& work) {
    // Trap's boolean result is the method's result: true only when work ran without a failure.
    return Trap(ErrorBox::Text(), work);
}

// On a failure rows is never assigned, so the caller gets an empty optional rather than an empty
// row set.
template <class Work>
std::optional<db::Rows> read(Work work) {
    std::optional<db::Rows> rows;
    trapped([&] { rows = work(); });
    return rows;
}

// A missing text is written as the empty text, never as NULL.
QString quoted(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

// Sets the columns of the employee's rows of a side table, stamping the time of the change.
void updateSideTable(const QString& table, const QStringList& columns, const QStringList& values,
                     const QString& employeeNo) {
    // For kWorkColumns the text becomes "Update T SET 工作时间 = ?,职位描述 = ?,…,证明人 = ?,Updatedate = ?
    // Where 工号 = ?", with one bound value per question mark.
    QString sql = QStringLiteral("Update ") + table + QStringLiteral(" SET ");
    QVariantList params;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        sql += columns[i] + QStringLiteral(" = ?,");
        // value(i) yields a null text past the end of values, which quoted turns into "": an empty
        // list, as the Delete methods pass, sets every column to the empty text.
        params << quoted(values.value(i));
    }
    sql += QStringLiteral("Updatedate = ? Where 工号 = ?");
    params << AuditTimeText() << quoted(employeeNo);
    gConn.exec(sql, params);
}

// The order here fixes which argument lands in which column, since updateSideTable pairs them by
// position.
const QStringList kWorkColumns = {QStringLiteral("工作时间"), QStringLiteral("职位描述"),
                                  QStringLiteral("公司名称"), QStringLiteral("离职原因"),
                                  QStringLiteral("证明人")};
const QStringList kEducationColumns = {QStringLiteral("学习时间"), QStringLiteral("毕业学校"),
                                       QStringLiteral("专业"), QStringLiteral("学历")};
const QStringList kRelationColumns = {QStringLiteral("姓名"),     QStringLiteral("关系"),
                                      QStringLiteral("职业"),     QStringLiteral("工作单位"),
                                      QStringLiteral("家庭地址"), QStringLiteral("联系电话")};

}  // namespace

bool cmdlYGDA::InsertGZJL(const QString& employeeNo, const QString& strTime, const QString& strName,
                          const QString& strGZW, const QString& strGLZ, const QString& strZMR) {
    return trapped([&] {
        // Values follow the column order, not the parameter order: strName, the second parameter,
        // goes to 公司名称.
        updateSideTable(QStringLiteral("工作经历new"), kWorkColumns,
                        {strTime, strGZW, strName, strGLZ, strZMR}, employeeNo);
    });
}

bool cmdlYGDA::DeleteGZJL(const QString& employeeNo) {
    return trapped(
        [&] { updateSideTable(QStringLiteral("工作经历new"), kWorkColumns, {}, employeeNo); });
}

bool cmdlYGDA::InsertJYJL(const QString& employeeNo, const QString& strTime,
                          const QString& strShoocl, const QString& strYZY, const QString& strYXL) {
    return trapped([&] {
        updateSideTable(QStringLiteral("教育经历new"), kEducationColumns,
                        {strTime, strShoocl, strYZY, strYXL}, employeeNo);
    });
}

bool cmdlYGDA::DeleteJYJL(const QString& employeeNo) {
    return trapped(
        [&] { updateSideTable(QStringLiteral("教育经历new"), kEducationColumns, {}, employeeNo); });
}

bool cmdlYGDA::InsertSHGX(const QString& employeeNo, const QString& strName, const QString& strGX,
                          const QString& strZY, const QString& strPhone, const QString& strWork,
                          const QString& strAddress) {
    return trapped([&] {
        // strPhone is passed fifth but placed last, matching 联系电话 at the end of kRelationColumns.
        updateSideTable(QStringLiteral("社会关系new"), kRelationColumns,
                        {strName, strGX, strZY, strWork, strAddress, strPhone}, employeeNo);
    });
}

bool cmdlYGDA::DeleteSHGX(const QString& employeeNo) {
    return trapped(
        [&] { updateSideTable(QStringLiteral("社会关系new"), kRelationColumns, {}, employeeNo); });
}

bool cmdlYGDA::InsertBJLBXX(const QString& strText, const QString& strIndexText) {
    return trapped([&] {
        gConn.exec(QStringLiteral("InSERT InTO 编辑列表信息(NewAdd_Text,Index_Text) VALUES(?,?)"),
                   {quoted(strText), quoted(strIndexText)});
    });
}

bool cmdlYGDA::UpdateBJLBXX(qint64 ID, const QString& strText, const QString& strIndexText) {
    return trapped([&] {
        // ID is bound as a number, so only the row with exactly that ID changes; none changes for
        // an unknown ID.
        gConn.exec(QStringLiteral("Update 编辑列表信息 SET NewAdd_Text = ?,Index_Text = ? Where "
                                  "ID = ?"),
                   {quoted(strText), quoted(strIndexText), ID});
    });
}

bool cmdlYGDA::DeleteBJLBXX(qint64 ID) {
    return trapped(
        [&] { gConn.exec(QStringLiteral("DELETE From 编辑列表信息 Where ID = ?"), {ID}); });
}

std::optional<db::Rows> cmdlYGDA::GetGYDAInfo(qint64 ID) {
    return read([&] {
        // Zero and negative IDs both take this branch and return every employee.
        if (ID <= 0) {
            return gConn.query(QStringLiteral("Select * From 员工档案 order by len(工号),工号"));
        }
        return gConn.query(
            QStringLiteral("Select * From 员工档案 Where ID = ? order by len(工号),工号"), {ID});
    });
}

bool cmdlYGDA::InsertYGZP(const QString& strGH, QIODevice& rm) {
    return trapped([&] {
        if (!rm.isReadable()) {
            // Throwing here lets trapped show this text and return false before any row is
            // touched.
            throw std::invalid_argument("照片数据流不能读取");
        }
        // The whole stream is read into memory before the transaction opens.
        const QByteArray picture = rm.readAll();
        // Without a transaction a failed insert would leave the employee without a photo.
        db::Transaction t(gConn);
        // Deleting first leaves exactly one photo row for the number after the insert.
        gConn.exec(QStringLiteral("DELETE From 员工照片 Where 工号 = ?"), {quoted(strGH)});
        gConn.insert(QStringLiteral("INSERT INTO 员工照片 (工号,照片) VALUES (?,?)"),
                     {quoted(strGH), picture});
        t.commit();
    });
}

bool cmdlYGDA::DeleteYGZP(const QString& strGH) {
    return trapped([&] {
        gConn.exec(QStringLiteral("DELETE From 员工照片 Where 工号 = ?"), {quoted(strGH)});
    });
}

std::optional<db::Rows> cmdlYGDA::GetGYZPInfo(const QString& strGH) {
    return read([&] {
        // isEmpty is true for a null text as well as for "", so both list every photo.
        if (strGH.isEmpty()) {
            return gConn.query(QStringLiteral("Select * From 员工照片"));
        }
        return gConn.query(QStringLiteral("Select * From 员工照片 Where 工号 = ?"),
                           {quoted(strGH)});
    });
}
