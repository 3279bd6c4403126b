#pragma once

#include "platform/form.h"

// The window "房屋性质设置"; its contents are not built yet.
class frm房屋性质设置 : public platform::Form {
public:
    frm房屋性质设置();
};
