#pragma once

#include "platform/form.h"

// The window "供应商设置"; its contents are not built yet.
class frm供应商设置 : public platform::Form {
public:
    frm供应商设置();
};
