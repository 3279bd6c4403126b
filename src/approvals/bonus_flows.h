#pragma once

#include "platform/form.h"

// The window "奖金类审批流程设置"; its contents are not built yet.
class frm奖金类审批流程设置 : public platform::Form {
public:
    frm奖金类审批流程设置();
};
