#include "documents/body_template.h"

#include <QLabel>

#include "platform/controls.h"

frmXZ文件模板设置::frmXZ文件模板设置() : Form(Kind::TopLevel) {
    setObjectName(QStringLiteral("frmXZ文件模板设置"));
    setCaption(QStringLiteral("文件模板设置"));
    resize(640, 480);
    Label1 = platform::newLabel(this, QString(), 120, 120, 6000, 255, QStringLiteral("Label1"));
}

void frmXZ文件模板设置::Open(qint64 nameRowId, const QString& nameAsShown) {
    auto& d = platform::forms::instance<frmXZ文件模板设置>();
    d.Load();
    d.Tag = QString::number(nameRowId);
    d.Label1->setText(nameAsShown);
    d.ShowModal();
}
