#pragma once

#include <QString>

#include "platform/form.h"

class QLabel;

// The dialog "文件模板设置": the body template of a document. So far it keeps what the
// catalogue passes it.
class frmXZ文件模板设置 : public platform::Form {
public:
    frmXZ文件模板设置();

    // Shows the dialog modal for the document's row and returns when it is closed.
    static void Open(qint64 nameRowId, const QString& nameAsShown);

    // The document's name.
    QLabel* Label1;
};
