#include "organization/cross_department_preparers.h"

Frm非本部门制单人设置::Frm非本部门制单人设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("Frm非本部门制单人设置"));
    setCaption(QStringLiteral("非本部门报销单制单人设置"));
    resize(640, 480);
}
