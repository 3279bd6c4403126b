#include "charges/charge_items.h"

frm收费项目设置::frm收费项目设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frm收费项目设置"));
    setCaption(QStringLiteral("收费项目设置"));
    resize(640, 480);
}
