#pragma once

#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "documents/document_dialog.h"
#include "platform/window_mode.h"
#include "session/write_under.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace platform {
class ListBox;
}

// The dialog "文件辅助选项设置": free option texts of one document, the document's number in
// Text1(0) when the dialog first shows. Options are added and changed, never deleted ("删除"
// does nothing).
class frmXZ文件辅助选项设置 : public DocumentDialog {
public:
    frmXZ文件辅助选项设置();

    std::array<QLabel*, 4> Label1;
    std::array<QLineEdit*, 2> Text1;
    platform::ListBox* List1;
    QLineEdit* Text2;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QStatusBar* StatusBar1;

protected:
    void Form_Activate() override;

private:
    // Runs a handler; a failure shows "错误号", its number, a line break and its description.
    static void trapped(const std::function<void()>& body);
    void listOptions();
    void List1_Click();
    void Command1_Click();
    void Command2_Click();
    void addOption();
    void changeOption();
    // The document is gone: say so; the dialog lists and writes nothing more under its number,
    // whoever holds it now.
    void documentGone();

    // Browse: the selected option, which "确定" changes; Add: a new option.
    platform::WindowMode mode_;
    // The document whose options are listed and written, captured when the dialog first shows:
    // the number box stays editable, and another console may add the number again as another
    // document.
    std::optional<session::ShownRecord> document_;
    bool documentGone_ = false;
};
