#pragma once

#include "platform/form.h"

// The window "票据类型设置"; its contents are not built yet.
class frm票据类型设置 : public platform::Form {
public:
    frm票据类型设置();
};
