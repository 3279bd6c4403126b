#include "accounts/expense_categories.h"

frm会计科目类别设置::frm会计科目类别设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frm会计科目类别设置"));
    setCaption(QStringLiteral("费用类别设置"));
    resize(640, 480);
}
