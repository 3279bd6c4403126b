#pragma once

#include "platform/form.h"

// The window "会计科目设置"; its contents are not built yet.
class frm会计科目设置 : public platform::Form {
public:
    frm会计科目设置();
};
