#pragma once

#include "platform/form.h"

// The window "签报流程设置"; its contents are not built yet.
class frm签报流程设置 : public platform::Form {
public:
    frm签报流程设置();
};
