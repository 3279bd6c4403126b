#include "seals/urgency_levels.h"

frm文件紧急程度及处理时限设置::frm文件紧急程度及处理时限设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frm文件紧急程度及处理时限设置"));
    setCaption(QStringLiteral("文件紧急程度及处理时限设置"));
    resize(640, 480);
}
