#pragma once

#include <QString>

#include "platform/form.h"

// The dialog "用印设置": the seal a document must bear. So far it keeps what the catalogue
// passes it.
class frm用印设置 : public platform::Form {
public:
    frm用印设置();

    // Shows the dialog modal for the document and returns when it is closed.
    static void Open(const QString& numberAsShown);
};
