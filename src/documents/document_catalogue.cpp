#include "documents/document_catalogue.h"

FrmXZ文件类型及名称设置::FrmXZ文件类型及名称设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("FrmXZ文件类型及名称设置"));
    setCaption(QStringLiteral("文件类型及名称设置"));
    resize(640, 480);
}
