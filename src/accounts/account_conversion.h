#pragma once

#include <QList>
#include <QString>

#include "accounts/account_picker.h"
#include "platform/form.h"
#include "platform/window_mode.h"
#include "session/write_under.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace platform {
class ListBox;
}

// The window "会计科目转换": invoice accounts, each mapped to a ledger account chosen with the
// account picker. Edit mode shows the selected entry; add mode enters a new one.
class frm会计科目转换 : public platform::Form, public AccountReceiver {
public:
    frm会计科目转换();

    void receiveAccountText(const QString& word, const QString& text) override;

    QLabel* Label1;
    platform::ListBox* List1;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QToolButton* Command5;
    QPlainTextEdit* Text4;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QStatusBar* StatusBar1;

protected:
    void Form_Load() override;

private:
    // Reads the entries again; selecting the first shows it.
    void listEntries(bool selectFirst);
    void List1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void enterAddMode();
    void emptyBoxes();
    // The code as the table keys the selected entry; a null text when none is selected.
    QString selectedCode() const;
    // False, after telling the user, when the code box holds no code the table may take.
    bool checkCode(const QString& code, const QString& replacing);
    QVariantList boxValues(const QString& code) const;
    void entryGone();

    platform::WindowMode mode_{platform::Mode::Edit};
    // The entries as listed, one per line of List1: the table keys them by code alone, so the
    // name read with it tells an entry removed and added again.
    QList<session::ShownRecord> entries_;
};
