#include "approvals/bonus_flows.h"

frm奖金类审批流程设置::frm奖金类审批流程设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frm奖金类审批流程设置"));
    setCaption(QStringLiteral("奖金类审批流程设置"));
    resize(640, 480);
}
