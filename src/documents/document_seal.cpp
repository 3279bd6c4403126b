#include "documents/document_seal.h"

frm用印设置::frm用印设置() : Form(Kind::TopLevel) {
    setObjectName(QStringLiteral("frm用印设置"));
    setCaption(QStringLiteral("用印设置"));
    resize(393, 347);
}

void frm用印设置::Open(const QString& numberAsShown) {
    auto& d = platform::forms::instance<frm用印设置>();
    d.Load();
    d.Tag = numberAsShown;
    d.ShowModal();
}
