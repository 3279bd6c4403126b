#pragma once

#include <QString>

// The audit columns: the operator (CzyDH / czydh) and the time of the write (updatedate).
struct AuditStamp {
    QString operatorId;  // gUserID
    QString time;        // "YYYY/MM/DD HH:mm:SS"
};

// The stamp for a write made now, from the platform clock.
AuditStamp CurrentAuditStamp();
QString AuditTimeText();
