#pragma once

#include "platform/form.h"

// The window "电子发票接口设置"; its contents are not built yet.
class frm电子发票接口设置 : public platform::Form {
public:
    frm电子发票接口设置();
};
