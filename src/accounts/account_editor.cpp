#include "accounts/account_editor.h"

frm会计科目设置::frm会计科目设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frm会计科目设置"));
    setCaption(QStringLiteral("会计科目设置"));
    resize(640, 480);
}
