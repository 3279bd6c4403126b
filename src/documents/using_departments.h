#pragma once

#include <QString>

#include "platform/form.h"

class QLabel;

// The dialog that keeps the departments which may use one item: a document or a contract
// type. So far it keeps what its caller passes it.
class UsingDeptDialog : public platform::Form {
public:
    // The item's name.
    QLabel* Label1;
    // The item's key.
    QString Label1Tag;

protected:
    UsingDeptDialog(const QString& name, const QString& caption);

    // Shows the dialog of class T modal for the item and returns when it is closed.
    template <class T>
    static void OpenFor(const QString& ownerName, const QString& ownerKey) {
        auto& d = platform::forms::instance<T>();
        d.Load();
        d.Label1->setText(ownerName);
        d.Label1Tag = ownerKey;
        d.ShowModal();
    }
};

// The departments that may use a document.
class frm文件类型的使用部门 : public UsingDeptDialog {
public:
    frm文件类型的使用部门();
    static void Open(const QString& ownerName, const QString& ownerKey);
};

// The departments that may use a contract type.
class frm合同类型使用部门 : public UsingDeptDialog {
public:
    frm合同类型使用部门();
    static void Open(const QString& ownerName, const QString& ownerKey);
};
