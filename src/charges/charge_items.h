#pragma once

#include "platform/form.h"

// The window "收费项目设置"; its contents are not built yet.
class frm收费项目设置 : public platform::Form {
public:
    frm收费项目设置();
};
