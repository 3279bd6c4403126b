#include "charges/scan_payment_interface.h"

frm扫码支付接口设置::frm扫码支付接口设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frm扫码支付接口设置"));
    setCaption(QStringLiteral("扫码支付接口设置"));
    resize(640, 480);
}
