#include "charges/scan_payment_interface.h"

frm扫码支付接口设置::frm扫码支付接口设置()
    : InterfaceAddressForm(QStringLiteral("frm扫码支付接口设置"),
                           QStringLiteral("扫码支付接口设置"), QStringLiteral("扫码支付接口URL"),
                           QStringLiteral("确认要删除扫码支付接口URL设置？")) {}
