#pragma once

#include "platform/form.h"

// The window "管理项目设置"; its contents are not built yet.
class frm管理处设置 : public platform::Form {
public:
    frm管理处设置();
};
