/*
 * Builds the audit stamp from the session's user ID and the platform clock's current time.
 */
#include "session/audit_stamp.h"

#include "platform/clock.h"
#include "session/session.h"

QString AuditTimeText() {
    return platform::now().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

AuditStamp CurrentAuditStamp() {
    return {gUserID, AuditTimeText()};
}
