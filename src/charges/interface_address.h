#pragma once

#include <QString>

#include "platform/form.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// A window that keeps the address of one outside interface: the row of 系统设置表 whose 名称
// is the window's key.
class InterfaceAddressForm : public platform::Form {
public:
    QLabel* Label1;
    QPlainTextEdit* Text1;
    // The identity of the window's row as text; "" while the window knows of none.
    QString Text1Tag;
    QPushButton* Command1;
    QPushButton* Command2;

protected:
    InterfaceAddressForm(const QString& name, const QString& caption, const QString& key,
                         const QString& question);

    void Form_Load() override;

private:
    // Shows the row of the key with the lowest ID; without one the box is emptied.
    void readRow();
    void Command1_Click();
    // The row was deleted meanwhile: say so and forget it.
    void rowGone(const QString& text);

    QString key_;
    QString question_;
};
