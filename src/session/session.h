#pragma once

#include <QString>
#include <QStringList>

// The session of the logged-in user: set at the login, read-only for every window.
inline QString gUserID;
inline QString gUserName;
inline QString gDeptCode;
inline QString gDeptName;
inline QString gPostCode;
inline QString gPostName;
inline QString gDeptTypeCode;
inline QString gDeptTypeName;
inline QString gPostTypeCode;
inline QString gPostTypeName;

// The ten session values in the order of the command line and the post record.
QStringList SessionValues();
// Sets values 0 to 9 in order; missing values become empty.
void SetSession(const QStringList& values);
void ClearSession();
