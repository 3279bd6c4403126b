#pragma once

#include "platform/form.h"

// The window "专项权限设置"; its contents are not built yet.
class frm专项权限设置 : public platform::Form {
public:
    frm专项权限设置();
};
