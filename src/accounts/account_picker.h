#pragma once

#include <QPointer>
#include <QString>
#include <array>

#include "platform/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class TreeNode;
class TreeView;
}  // namespace platform

// The context words by which windows ask the picker for an account.
namespace accounts {
inline const QString kConversionWord = QStringLiteral("会计科目转换");
inline const QString kCategoryWord = QStringLiteral("科目类别设置");
inline const QString kCategoryTaxWord = QStringLiteral("科目类别设置(税额)");
inline const QString kReceiptNatureWord = QStringLiteral("年月性质");
inline const QString kContractTypeWord = QStringLiteral("合同类型设置");
}  // namespace accounts

// A window that asks the picker for an account: it puts the answer where its context word
// says, reading its grids' current rows when the answer comes.
class AccountReceiver {
public:
    virtual ~AccountReceiver() = default;
    // Words whose answer is one text: code, one blank and name; an empty text when 取消
    // clears the place ("科目类别设置(税额)").
    virtual void receiveAccountText(const QString& word, const QString& text);
    // Words whose code and name go to two places.
    virtual void receiveAccount(const QString& word, const QString& code, const QString& name);
};

// The window "会计科目浏览": every account in a tree; "选择" writes the account last clicked
// or expanded into the caller's controls, as the caller's context word says.
class frm会计科目浏览 : public platform::Form {
public:
    frm会计科目浏览();

    // Shows the picker for a caller. The word goes into Tag and the receiver replaces an
    // earlier caller's; a picker already open keeps its tree and boxes. Modal returns when
    // the picker has closed. A receiver that is a window no longer receives once unloaded.
    static void Open(const QString& word, AccountReceiver* receiver, bool modal);
    void setReceiver(AccountReceiver* receiver);

    platform::TreeView* TreeView1;
    QLabel* Label1;
    QLabel* Label2;
    std::array<QLineEdit*, 2> Text1;
    QPushButton* Command1;
    QPushButton* Command2;

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    AccountReceiver* receiver() const;
    void fillBoxes(platform::TreeNode* node);
    void Command1_Click();
    void Command2_Click();

    AccountReceiver* receiver_ = nullptr;
    // The receiver's window, when it is one; its unload ends the receiving.
    QPointer<platform::Form> receiverWindow_;
    bool receiverIsWindow_ = false;
    QMetaObject::Connection receiverUnload_;
};
