#include "charges/einvoice_interface.h"

frm电子发票接口设置::frm电子发票接口设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frm电子发票接口设置"));
    setCaption(QStringLiteral("电子发票接口设置"));
    resize(640, 480);
}
