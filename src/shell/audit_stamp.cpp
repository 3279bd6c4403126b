#include "shell/audit_stamp.h"

#include "platform/clock.h"
#include "shell/session.h"

QString AuditTimeText() {
    return platform::now().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

AuditStamp CurrentAuditStamp() {
    return {gUserID, AuditTimeText()};
}
