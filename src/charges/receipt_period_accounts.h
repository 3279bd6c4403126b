#pragma once

#include <array>

#include "accounts/account_picker.h"
#include "platform/form.h"
#include "platform/window_mode.h"
#include "session/write_under.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class FlexGrid;
}  // namespace platform

// The window "收款年月性质对应科目设置": for each charge item and year-month nature of a
// receipt, the account the receipt is posted to.
class frm收款年月性质对应科目设置 : public platform::Form, public AccountReceiver {
public:
    frm收款年月性质对应科目设置();

    void receiveAccount(const QString& word, const QString& code, const QString& name) override;

    QComboBox* Combo2;
    platform::FlexGrid* MSFlexGrid1;
    QComboBox* Combo1;
    QGroupBox* Frame1;
    std::array<QRadioButton*, 4> Option1{};
    std::array<QLineEdit*, 2> Text1{};
    QPushButton* Command5;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;

protected:
    void Form_Load() override;

private:
    void Combo2_Click();
    void MSFlexGrid1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command5_Click();

    // Enters the mode; only the row being edited shows highlighted, add mode shows none.
    void setMode(platform::Mode mode);
    // Reads the class's items and settings again.
    void loadClass(const QString& chargeClass);
    // The charge item Combo1 lists at `index`, as read.
    session::ShownRecord listedItem(int index) const;
    // The chosen nature's caption, empty when none is chosen.
    QString chosenNature() const;
    // Writes a stored setting into grid row `row`, cells 1 to 5 (the name as shown).
    void writeRow(int row, const QString& itemName, const QVariant& nature, const QString& account,
                  const QString& accountName, const QString& itemCode);
    // A setting filed under the charge item as listed, saved only while it is still there.
    void addSetting(const session::ShownRecord& item, const QString& name, const QString& nature,
                    const QString& account, const session::Answer& itemGone,
                    const session::Answer& duplicate);
    void editSetting(const session::ShownRecord& item, const QString& name, const QString& nature,
                     const QString& account, const session::NotWritten& answers);
    // The class's items and settings read again, in add mode.
    void readAgain();

    platform::WindowMode mode_;
};
