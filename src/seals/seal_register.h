#pragma once

#include "platform/form.h"

// The window "印章设置"; its contents are not built yet.
class frm印章设置 : public platform::Form {
public:
    frm印章设置();
};
