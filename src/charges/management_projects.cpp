#include "charges/management_projects.h"

frm管理处设置::frm管理处设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frm管理处设置"));
    setCaption(QStringLiteral("管理项目设置"));
    resize(640, 480);
}
