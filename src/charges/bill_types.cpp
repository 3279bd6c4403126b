#include "charges/bill_types.h"

frm票据类型设置::frm票据类型设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frm票据类型设置"));
    setCaption(QStringLiteral("票据类型设置"));
    resize(640, 480);
}
