#include "accounts/account_picker.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>

#include "accounts/account_tree.h"
#include "platform/controls.h"
#include "platform/placement.h"
#include "platform/tree_view.h"
#include "platform/twips.h"
#include "session/db_utility.h"
#include "session/trap.h"

namespace {

using platform::place;
using platform::TreeNode;
using platform::TreeView;

// How a context word takes the answer: one text, or code and name apart; and whether 取消
// empties the place.
struct ContextWord {
    const QString& word;
    bool joined;
    bool cancelClears;
};

const ContextWord* contextWord(const QString& tag) {
    static const ContextWord words[] = {
        {accounts::kConversionWord, true, false},   {accounts::kCategoryWord, false, false},
        {accounts::kCategoryTaxWord, true, true},   {accounts::kReceiptNatureWord, false, false},
        {accounts::kContractTypeWord, true, false},
    };
    for (const ContextWord& w : words) {
        if (w.word == tag) {
            return &w;
        }
    }
    return nullptr;
}

ErrorBox errorBox() {
    return ErrorBox::Text(QStringLiteral("系统提示"));
}

}  // namespace

void AccountReceiver::receiveAccountText(const QString&, const QString&) {}

void AccountReceiver::receiveAccount(const QString&, const QString&, const QString&) {}

frm会计科目浏览::frm会计科目浏览() : Form(Kind::TopLevel) {
    setObjectName(QStringLiteral("frm会计科目浏览"));
    setCaption(QStringLiteral("会计科目浏览"));
    // A fixed dialog above the main window, not one of its child windows.
    if (QMdiArea* host = platform::mdiHost()) {
        setParent(host->window());
    }
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(platform::twipsToPixels(6210), platform::twipsToPixels(6945));

    TreeView1 = new TreeView(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(QStringLiteral("会计科目"));
    TreeView1->setImageList(accounts::accountImageList());
    place(TreeView1, 60, 60, 6045, 5685);

    Label1 = platform::newLabel(this, QStringLiteral("代码"), 60, 5985, 560, 285,
                                QStringLiteral("Label1"));
    Label2 = platform::newLabel(this, QStringLiteral("名称"), 60, 6450, 560, 285,
                                QStringLiteral("Label2"));
    for (int i = 0; i < 2; ++i) {
        Text1[i] = platform::newTextBox(this, QStringLiteral("Text1(%1)").arg(i), 660,
                                        5940 + 465 * i, 2895, 375);
        Text1[i]->setReadOnly(true);
    }
    platform::labelFor(Label1, Text1[0]);
    platform::labelFor(Label2, Text1[1]);
    Command1 = platform::newButton(this, QStringLiteral("Command1"), QStringLiteral("选择"), 3930,
                                   6120, 1000, 525);
    Command2 = platform::newButton(this, QStringLiteral("Command2"), QStringLiteral("取消"), 5040,
                                   6120, 1000, 525);

    connect(TreeView1, &TreeView::NodeClick, this, [this](TreeNode* node) { fillBoxes(node); });
    connect(TreeView1, &TreeView::Expand, this, [this](TreeNode* node) { fillBoxes(node); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void frm会计科目浏览::Open(const QString& word, AccountReceiver* receiver, bool modal) {
    auto& picker = platform::forms::instance<frm会计科目浏览>();
    picker.Tag = word;
    picker.setReceiver(receiver);
    if (!modal) {
        picker.Show();
        return;
    }
    // Open modeless for another caller: shown again, now modal, with its tree and boxes.
    if (picker.isVisible() && picker.windowModality() == Qt::NonModal) {
        picker.hide();
    }
    picker.ShowModal();
}

void frm会计科目浏览::setReceiver(AccountReceiver* receiver) {
    disconnect(receiverUnload_);
    receiver_ = receiver;
    receiverWindow_ = dynamic_cast<platform::Form*>(receiver);
    receiverIsWindow_ = receiverWindow_ != nullptr;
    if (receiverIsWindow_) {
        receiverUnload_ = connect(receiverWindow_, &platform::Form::unloaded, this,
                                  [this] { receiver_ = nullptr; });
    }
}

AccountReceiver* frm会计科目浏览::receiver() const {
    return receiverIsWindow_ && receiverWindow_.isNull() ? nullptr : receiver_;
}

void frm会计科目浏览::Form_Load() {
    CenterForm(*this);
    Trap(errorBox(), [this] {
        TreeView1->Clear();
        accounts::LoadAccountTree(*TreeView1,
                                  {accounts::Scope::All, accounts::Build::Flat, true, 1});
    });
}

void frm会计科目浏览::fillBoxes(TreeNode* node) {
    if (TreeView1->SelectedItem() == nullptr || node == nullptr) {
        return;
    }
    // The tree marks the account the boxes show: an expanded node becomes the marked one.
    TreeView1->setSelectedItem(node);
    // Split at the first blank only: a name may hold blanks, a code never does.
    const QString text = node->Text();
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    Text1[0]->setText(blank < 0 ? text : text.left(blank));
    Text1[1]->setText(blank < 0 ? QString() : text.mid(blank + 1));
}

void frm会计科目浏览::Command1_Click() {
    Trap(errorBox(), [this] {
        if (TreeView1->SelectedItem() == nullptr) {
            return;
        }
        const ContextWord* word = contextWord(Tag);
        AccountReceiver* to = receiver();
        if (word != nullptr && to != nullptr) {
            const QString code = Text1[0]->text();
            const QString name = Text1[1]->text();
            if (word->joined) {
                to->receiveAccountText(word->word, accounts::AccountText(code, name));
            } else {
                to->receiveAccount(word->word, code, name);
            }
        }
        Unload();
    });
}

void frm会计科目浏览::Command2_Click() {
    Trap(errorBox(), [this] {
        const ContextWord* word = contextWord(Tag);
        AccountReceiver* to = receiver();
        if (word != nullptr && word->cancelClears && to != nullptr) {
            to->receiveAccountText(word->word, QString());
        }
        Unload();
    });
}

// Esc closes the picker as its close box does: nothing is written.
void frm会计科目浏览::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Unload();
        return;
    }
    Form::keyPressEvent(event);
}
