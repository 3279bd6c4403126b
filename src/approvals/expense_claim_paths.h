#pragma once

#include "platform/form.h"

// The window "报销审批路径设置"; its contents are not built yet.
class frm报销审批路径设置 : public platform::Form {
public:
    frm报销审批路径设置();
};
