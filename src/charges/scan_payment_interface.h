#pragma once

#include "platform/form.h"

// The window "扫码支付接口设置"; its contents are not built yet.
class frm扫码支付接口设置 : public platform::Form {
public:
    frm扫码支付接口设置();
};
