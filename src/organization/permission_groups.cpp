#include "organization/permission_groups.h"

frmRole::frmRole() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frmRole"));
    setCaption(QStringLiteral("组策略设置"));
    resize(640, 480);
}
