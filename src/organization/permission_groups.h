#pragma once

#include "platform/form.h"

// The window "组策略设置"; its contents are not built yet.
class frmRole : public platform::Form {
public:
    frmRole();
};
