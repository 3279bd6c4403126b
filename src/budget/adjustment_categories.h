#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

#include "platform/form.h"
#include "platform/window_mode.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class FlexGrid;
}

// The dialog "预算调整科目类别设置": the subject categories an adjustment path may be limited
// to. Paths name a category by its text; what changes here reaches them only through the table.
class frm预算调整科目类别设置 : public platform::Form {
public:
    frm预算调整科目类别设置();
    ~frm预算调整科目类别设置() override;

    platform::FlexGrid* MSFlexGrid1;
    std::array<QLabel*, 2> Label1{};
    std::array<QLineEdit*, 2> Text1{};
    QPushButton* Command4;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void MSFlexGrid1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command4_Click();
    // The category text is refused when empty, "全部科目" or another row's text.
    bool acceptable(const QString& text, qint64 exceptId);
    // The list row of a category; 0 when the list does not show it.
    int rowOf(qint64 id) const;
    void fitRow(int row);
    void categoryGone();
    void listCategories();
    // The boxes show the row the list marks; with no row they wait, empty, for a new category.
    void showMarkedRow();

    // Add while a new category is typed ("取消"), else browse ("新增").
    platform::WindowMode mode_;
    // The category whose texts the boxes hold: "确定" in browse mode changes it and "删除"
    // deletes it; 0 for none.
    qint64 loadedId_ = 0;
};
