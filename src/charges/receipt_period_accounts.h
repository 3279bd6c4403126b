#pragma once

#include "platform/form.h"

// The window "收款年月性质对应科目设置"; its contents are not built yet.
class frm收款年月性质对应科目设置 : public platform::Form {
public:
    frm收款年月性质对应科目设置();
};
