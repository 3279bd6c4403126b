#include "organization/review_permissions.h"

frm专项权限设置::frm专项权限设置() : Form(Kind::TopLevel) {
    setObjectName(QStringLiteral("frm专项权限设置"));
    setCaption(QStringLiteral("专项权限设置"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    resize(640, 480);
}
