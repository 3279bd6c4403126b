#pragma once

#include "platform/form.h"
#include "platform/window_mode.h"

class QLineEdit;
class QPushButton;

namespace platform {
class FlexGrid;
}  // namespace platform

// The dialog "供应商类别设置": the supplier categories in an in-grid editor. The code and the
// name are typed into boxes floated over their cells, the marks 物资 and 服务 flipped by a
// click. A category's code is the key the suppliers store: a code another category has is
// refused, and a changed code is carried to the suppliers.
class frmKC供应商类别设置 : public platform::Form {
public:
    frmKC供应商类别设置();

    platform::FlexGrid* MSFlexGrid1;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void readCategories();
    void Command1_Click();
    // Saves the new row in add mode, else the current row.
    void Command2_Click();
    void MSFlexGrid1_Click();
    void floatEditor(QLineEdit* editor, int col);
    void hideEditors();
    void appendNewRow();
    void categoryGone();

    platform::WindowMode mode_;
    // The row the floated editors write into.
    int editorRow_ = -1;
};
