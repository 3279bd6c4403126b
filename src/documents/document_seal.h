#pragma once

#include <QString>
#include <array>

#include "documents/document_dialog.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class ListBox;
}

// The dialog "用印设置": the one seal in use that a document bears, or none ("无"), with a
// preview of the seal clicked at its nominal size. Its Tag is the document's number.
class frm用印设置 : public DocumentDialog {
public:
    frm用印设置();

    // Shows the dialog, modal, for the document the opener shows, by the identity it read.
    static void Open(const QString& numberAsShown, qint64 documentId);
    // The document the dialog is for, before it shows.
    void setDocument(const QString& numberAsShown, qint64 documentId);

    std::array<QLabel*, 2> Label1;
    QLineEdit* Text1;
    platform::ListBox* List1;
    QFrame* Picture1;
    QLabel* Image1;
    QCheckBox* Check1;
    QPushButton* Command1;
    QPushButton* Command2;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void listSeals();
    void readStoredSeal();
    void List1_Click();
    void Command1_Click();

    // The inside of Picture1, inside its border: the preview's coordinates start here.
    QWidget* previewArea_;
    // The seal name stored for the document when the dialog was activated.
    QString storedName_;
    // The identity of the document the opener shows: another console may delete the number
    // and add it again as another document, which gains nothing from this dialog.
    qint64 documentId_ = 0;
};
