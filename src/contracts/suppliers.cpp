#include "contracts/suppliers.h"

frm供应商设置::frm供应商设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frm供应商设置"));
    setCaption(QStringLiteral("供应商设置"));
    resize(640, 480);
}
