#pragma once

#include "charges/interface_address.h"

// The window "电子发票接口设置": the address of the electronic-invoice interface.
class frm电子发票接口设置 : public InterfaceAddressForm {
public:
    frm电子发票接口设置();
};
