#pragma once

#include <QString>
#include <optional>

#include "db/rows.h"

class QIODevice;

// The employee archive of the host system: employees, their photos, the work history,
// education and social relations of one employee, and the edit-list entries. Each method
// runs on the shared connection; a failure shows its description (information icon, no
// title) and the method returns false or no rows.
class cmdlYGDA {
public:
    // The side-table methods change the employee's existing rows only: the Insert methods
    // overwrite them with the values given, the Delete methods empty them. An employee
    // without rows is left as he was.
    bool InsertGZJL(const QString& employeeNo, const QString& strTime, const QString& strName,
                    const QString& strGZW, const QString& strGLZ, const QString& strZMR);
    bool DeleteGZJL(const QString& employeeNo);
    bool InsertJYJL(const QString& employeeNo, const QString& strTime, const QString& strShoocl,
                    const QString& strYZY, const QString& strYXL);
    bool DeleteJYJL(const QString& employeeNo);
    bool InsertSHGX(const QString& employeeNo, const QString& strName, const QString& strGX,
                    const QString& strZY, const QString& strPhone, const QString& strWork,
                    const QString& strAddress);
    bool DeleteSHGX(const QString& employeeNo);

    bool InsertBJLBXX(const QString& strText, const QString& strIndexText);
    bool UpdateBJLBXX(qint64 ID, const QString& strText, const QString& strIndexText);
    bool DeleteBJLBXX(qint64 ID);

    // Every employee when ID is 0 or less, else the one with that ID; ordered by the length
    // of the employee number, then the number.
    std::optional<db::Rows> GetGYDAInfo(qint64 ID);

    // Replaces the employee's photos by one holding what the stream yields from its current
    // position to its end; all or nothing.
    bool InsertYGZP(const QString& strGH, QIODevice& rm);
    bool DeleteYGZP(const QString& strGH);
    // Every photo when strGH is empty, else the employee's.
    std::optional<db::Rows> GetGYZPInfo(const QString& strGH);
};
