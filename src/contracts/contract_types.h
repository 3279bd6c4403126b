#pragma once

#include "platform/form.h"

// The window "合同类型设置"; its contents are not built yet.
class frm合同类型设置 : public platform::Form {
public:
    frm合同类型设置();
};
