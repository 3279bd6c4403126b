#pragma once

#include "platform/form.h"

// The window "收款方式设置"; its contents are not built yet.
class frm收费方式设置 : public platform::Form {
public:
    frm收费方式设置();
};
