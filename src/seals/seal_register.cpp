#include "seals/seal_register.h"

frm印章设置::frm印章设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frm印章设置"));
    setCaption(QStringLiteral("印章设置"));
    resize(640, 480);
}
