#pragma once

#include "platform/form.h"

// The window "开票项目设置"; its contents are not built yet.
class frm开票项目设置 : public platform::Form {
public:
    frm开票项目设置();
};
