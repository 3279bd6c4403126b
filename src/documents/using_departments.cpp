#include "documents/using_departments.h"

#include <QLabel>

#include "platform/controls.h"

UsingDeptDialog::UsingDeptDialog(const QString& name, const QString& caption)
    : Form(Kind::TopLevel) {
    setObjectName(name);
    setCaption(caption);
    resize(480, 400);
    Label1 = platform::newLabel(this, QStringLiteral("文件名称"), 120, 120, 6000, 255,
                                QStringLiteral("Label1"));
}

frm文件类型的使用部门::frm文件类型的使用部门()
    : UsingDeptDialog(QStringLiteral("frm文件类型的使用部门"),
                      QStringLiteral("文件类型的使用部门")) {}

void frm文件类型的使用部门::Open(const QString& ownerName, const QString& ownerKey) {
    OpenFor<frm文件类型的使用部门>(ownerName, ownerKey);
}

frm合同类型使用部门::frm合同类型使用部门()
    : UsingDeptDialog(QStringLiteral("frm合同类型使用部门"), QStringLiteral("合同类型的使用部门")) {
}

void frm合同类型使用部门::Open(const QString& ownerName, const QString& ownerKey) {
    OpenFor<frm合同类型使用部门>(ownerName, ownerKey);
}
