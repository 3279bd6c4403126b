#include "charges/housing_natures.h"

frm房屋性质设置::frm房屋性质设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frm房屋性质设置"));
    setCaption(QStringLiteral("房屋性质设置"));
    resize(640, 480);
}
