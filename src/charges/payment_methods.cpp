#include "charges/payment_methods.h"

frm收费方式设置::frm收费方式设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frm收费方式设置"));
    setCaption(QStringLiteral("收款方式设置"));
    resize(640, 480);
}
