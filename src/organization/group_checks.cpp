/*
 * Two existence checks on the [Group] table, each true when its query returns any row.
 */
#include "organization/group_checks.h"

#include "session/shared_connection.h"

bool IsExistGroupName(const QString& groupId, const QString& groupName) {
    // Leaving out the group's own code lets a group keep its name when it is saved again.
    return !gConn
                .query(QStringLiteral("select * from [Group] where GroupName=? and GroupID<>?"),
                       {groupName, groupId})
                .empty();
}

bool IsExistGroupID(const QString& groupId) {
    return !gConn.query(QStringLiteral("select * from [Group] where GroupID=?"), {groupId}).empty();
}
