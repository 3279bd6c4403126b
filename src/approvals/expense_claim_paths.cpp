#include "approvals/expense_claim_paths.h"

frm报销审批路径设置::frm报销审批路径设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frm报销审批路径设置"));
    setCaption(QStringLiteral("报销审批路径设置"));
    resize(640, 480);
}
