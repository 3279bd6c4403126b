#include "contracts/contract_types.h"

frm合同类型设置::frm合同类型设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frm合同类型设置"));
    setCaption(QStringLiteral("合同类型设置"));
    resize(640, 480);
}
