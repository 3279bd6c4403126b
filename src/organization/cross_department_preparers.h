#pragma once

#include "platform/form.h"

// The window "非本部门报销单制单人设置"; its contents are not built yet.
class Frm非本部门制单人设置 : public platform::Form {
public:
    Frm非本部门制单人设置();
};
