#pragma once

#include "charges/interface_address.h"

// The window "扫码支付接口设置": the address of the scan-to-pay interface.
class frm扫码支付接口设置 : public InterfaceAddressForm {
public:
    frm扫码支付接口设置();
};
