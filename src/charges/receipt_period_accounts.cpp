#include "charges/receipt_period_accounts.h"

frm收款年月性质对应科目设置::frm收款年月性质对应科目设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frm收款年月性质对应科目设置"));
    setCaption(QStringLiteral("收款年月性质对应科目设置"));
    resize(640, 480);
}
