#pragma once

#include "platform/form.h"

// The window "文件紧急程度及处理时限设置"; its contents are not built yet.
class frm文件紧急程度及处理时限设置 : public platform::Form {
public:
    frm文件紧急程度及处理时限设置();
};
