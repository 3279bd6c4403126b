#include "charges/einvoice_interface.h"

frm电子发票接口设置::frm电子发票接口设置()
    : InterfaceAddressForm(QStringLiteral("frm电子发票接口设置"),
                           QStringLiteral("电子发票接口设置"), QStringLiteral("电子发票接口URL"),
                           QStringLiteral("确认要删除电子发票接口URL设置？")) {}
