#pragma once

#include "platform/form.h"

// The window "文件类型及名称设置"; its contents are not built yet.
class FrmXZ文件类型及名称设置 : public platform::Form {
public:
    FrmXZ文件类型及名称设置();
};
