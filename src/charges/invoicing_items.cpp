#include "charges/invoicing_items.h"

frm开票项目设置::frm开票项目设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frm开票项目设置"));
    setCaption(QStringLiteral("开票项目设置"));
    resize(640, 480);
}
