#pragma once

#include "platform/form.h"
#include "platform/window_mode.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace db {
class Row;
}  // namespace db

namespace platform {
class FlexGrid;
}  // namespace platform

// The window "票据类型设置": the invoice and receipt book types the charging programs use.
class frm票据类型设置 : public platform::Form {
public:
    frm票据类型设置();

    // Lists every bill type and shows the first; an empty table leaves add mode on.
    void FillBillTypeGrid();

    platform::FlexGrid* MSFlexGrid1;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QCheckBox* Check1;
    QLineEdit* Text3;
    QLineEdit* Text4;
    QLineEdit* Text5;
    QLineEdit* Text6;
    QComboBox* Combo1;
    QLineEdit* Text7;
    QCheckBox* Check4;
    QLabel* Label10;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QStatusBar* StatusBar2;

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MSFlexGrid1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Check1_Click();
    void Text3_Change();

    // Adds mode the user cannot leave: the table has no row to show.
    void lockAddMode();
    // Shows the row, as a click on it does.
    void showRow(int row);
    // Columns 1 to 11 of the row from a stored bill type.
    void writeRow(int row, const db::Row& r);
    // The identity of a listed bill type, from the hidden last column.
    qint64 idOf(int row) const;
    // Reads the bill type back and writes it into the row.
    void showStored(int row, qint64 id);
    bool checksPass();
    void addBillType();
    void editBillType();
    // The shown row was deleted meanwhile: say so and list the table again.
    void rowGone();

    platform::WindowMode mode_;
};
