#include "approvals/signoff_flows.h"

frm签报流程设置::frm签报流程设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frm签报流程设置"));
    setCaption(QStringLiteral("签报流程设置"));
    resize(640, 480);
}
