#pragma once

#include "platform/form.h"

// The window "费用类别设置"; its contents are not built yet.
class frm会计科目类别设置 : public platform::Form {
public:
    frm会计科目类别设置();
};
