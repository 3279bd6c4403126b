#include "shell/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QVBoxLayout>
#include <optional>
#include <utility>

#include "accounts/account_editor.h"
#include "accounts/expense_categories.h"
#include "approvals/bonus_flows.h"
#include "approvals/expense_claim_paths.h"
#include "approvals/signoff_flows.h"
#include "budget/budget_window.h"
#include "charges/bill_types.h"
#include "charges/charge_items.h"
#include "charges/einvoice_interface.h"
#include "charges/housing_natures.h"
#include "charges/invoicing_items.h"
#include "charges/management_projects.h"
#include "charges/payment_methods.h"
#include "charges/receipt_period_accounts.h"
#include "charges/scan_payment_interface.h"
#include "contracts/contract_types.h"
#include "contracts/suppliers.h"
#include "documents/document_catalogue.h"
#include "organization/cross_department_preparers.h"
#include "organization/permission_groups.h"
#include "organization/review_permissions.h"
#include "platform/app_info.h"
#include "platform/interaction.h"
#include "seals/seal_register.h"
#include "seals/urgency_levels.h"
#include "session/error_boxes.h"
#include "session/session.h"
#include "session/shared_connection.h"
#include "shell/about_box.h"
#include "shell/background.h"
#include "shell/login.h"

namespace {

MDIForm1* theMainWindow = nullptr;

const QString kMakerAddress = QStringLiteral("https://www.qelmora.com/");

// Items that the gating never disables.
bool alwaysEnabled(const QString& name) {
    static const QStringList names = {QStringLiteral("注销"),     QStringLiteral("关于"),
                                      QStringLiteral("关于软件"), QStringLiteral("联系我们"),
                                      QStringLiteral("退出"),     QStringLiteral("退出系统"),
                                      QStringLiteral("其它模块")};
    return names.contains(name);
}

// Shows a menu's window: once per process while it is open, brought to the front.
template <class F>
std::function<void()> opens(bool hourglass) {
    return [hourglass] {
        std::optional<ui::Hourglass> busy;
        if (hourglass) {
            busy.emplace();
        }
        F& window = platform::forms::instance<F>();
        window.Show();
        window.ZOrder();
    };
}

}  // namespace

MDIForm1& MDIForm1::instance() {
    if (theMainWindow == nullptr) {
        theMainWindow = new MDIForm1();
    }
    return *theMainWindow;
}

MDIForm1* MDIForm1::existing() {
    return theMainWindow;
}

MDIForm1::MDIForm1() {
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral(" 系统设置"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(717, 629);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Picture1 = new BannerBox(central);
    layout->addWidget(Picture1);
    area_ = new QMdiArea(central);
    area_->setObjectName(QStringLiteral("MDIClient"));
    area_->setBackground(palette().brush(QPalette::Dark));
    // A window larger than the area, on a small screen, is scrolled into view part by part.
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->viewport()->installEventFilter(this);
    layout->addWidget(area_, 1);
    setCentralWidget(central);
    platform::setMdiHost(area_);
    buildMenus();
}

MDIForm1::~MDIForm1() {
    if (theMainWindow == this) {
        theMainWindow = nullptr;
    }
    if (platform::mdiHost() == area_) {
        platform::setMdiHost(nullptr);
    }
}

QMenu* MDIForm1::topMenu(const QString& name) {
    QMenu* menu = menuBar()->addMenu(name);
    menu->setObjectName(name + QStringLiteral("Menu"));
    menu->menuAction()->setObjectName(name);
    items_ << menu->menuAction();
    return menu;
}

QAction* MDIForm1::item(QMenu* menu, const QString& name, std::function<void()> onClick) {
    QAction* a = menu != nullptr ? menu->addAction(name) : menuBar()->addAction(name);
    a->setObjectName(name);
    a->setParent(this);
    // Chosen with the mouse or through the accessibility interface past a box: either way the
    // item acts for the main window, and what it shows (a box, the login) is no child window's.
    connect(a, &QAction::triggered, this, [this, onClick = std::move(onClick)] {
        ui::handlerActsFor(this);
        onClick();
    });
    items_ << a;
    return a;
}

void MDIForm1::separator(QMenu* menu, const QString& name, bool visible) {
    QAction* a = menu->addSeparator();
    a->setObjectName(name);
    a->setParent(this);
    a->setVisible(visible);
    items_ << a;
}

void MDIForm1::buildMenus() {
    QMenu* basics = topMenu(QStringLiteral("基础信息设置"));
    item(basics, QStringLiteral("票据类型设置"), opens<frm票据类型设置>(true));
    item(basics, QStringLiteral("合同类型设置"), opens<frm合同类型设置>(true));
    item(basics, QStringLiteral("文件类型及名称设置"), opens<FrmXZ文件类型及名称设置>(true));
    item(basics, QStringLiteral("印章设置"), opens<frm印章设置>(false));
    separator(basics, QStringLiteral("H7"));
    item(basics, QStringLiteral("会计科目类别设置"), opens<frm会计科目类别设置>(false));
    item(basics, QStringLiteral("会计科目设置"), opens<frm会计科目设置>(true));
    item(basics, QStringLiteral("收费项目设置"), opens<frm收费项目设置>(true));
    item(basics, QStringLiteral("收费方式设置"), opens<frm收费方式设置>(true));
    item(basics, QStringLiteral("收费年月性质对应科目设置"),
         opens<frm收款年月性质对应科目设置>(true));
    item(basics, QStringLiteral("增票开票项目设置"), opens<frm开票项目设置>(false));
    separator(basics, QStringLiteral("H8"));
    item(basics, QStringLiteral("管理项目设置"), opens<frm管理处设置>(true));
    item(basics, QStringLiteral("房屋性质设置"), opens<frm房屋性质设置>(true));
    separator(basics, QStringLiteral("H69"), false);
    item(basics, QStringLiteral("文件紧急程度及处理时限设置"),
         opens<frm文件紧急程度及处理时限设置>(true));
    separator(basics, QStringLiteral("H201706"));
    item(basics, QStringLiteral("扫码支付接口设置"), opens<frm扫码支付接口设置>(false));
    item(basics, QStringLiteral("电子发票接口设置"), opens<frm电子发票接口设置>(false));
    separator(basics, QStringLiteral("H22"));
    item(basics, QStringLiteral("供应商设置"), opens<frm供应商设置>(true));
    separator(basics, QStringLiteral("H23"));
    item(basics, QStringLiteral("预算计划体系设置"), opens<Frm预算计划体系设置>(true));

    QMenu* flows = topMenu(QStringLiteral("流程设置"));
    item(flows, QStringLiteral("报销审批路径设置"), opens<frm报销审批路径设置>(true));
    item(flows, QStringLiteral("签报流程设置"), opens<frm签报流程设置>(true));
    item(flows, QStringLiteral("奖金类审批流程设置"), opens<frm奖金类审批流程设置>(false));

    QMenu* rights = topMenu(QStringLiteral("系统权限设置"));
    item(rights, QStringLiteral("组策略"), opens<frmRole>(true));
    item(rights, QStringLiteral("专项权限设置"), opens<frm专项权限设置>(true));
    item(rights, QStringLiteral("非本部门制单人设置"), opens<Frm非本部门制单人设置>(true));

    item(nullptr, QStringLiteral("其它模块"),
         [] { ui::MsgBox(QStringLiteral("对不起，您不属于多模块系统。")); });

    QMenu* quit = topMenu(QStringLiteral("退出系统"));
    item(quit, QStringLiteral("退出"), [] { ui::EndProgram(); });
    item(quit, QStringLiteral("注销"), [this] { 注销(); });

    QMenu* about = topMenu(QStringLiteral("关于"));
    item(about, QStringLiteral("关于软件"), opens<frmAbout>(false));
    item(about, QStringLiteral("联系我们"), [this] { 联系我们(); });
}

QAction* MDIForm1::menuItem(const QString& name) const {
    for (QAction* a : items_) {
        if (a->objectName() == name) {
            return a;
        }
    }
    return nullptr;
}

void MDIForm1::gateForLogin(bool maintenanceLogin) {
    if (!maintenanceLogin) {
        权限设置(platform::exeName());
        return;
    }
    for (QAction* a : items_) {
        a->setEnabled(true);
    }
}

void MDIForm1::权限设置(const QString& m) {
    // Every item starts from this login alone, whatever the session before left it.
    for (QAction* a : items_) {
        a->setEnabled(a->isSeparator() || alwaysEnabled(a->objectName()));
    }
    try {
        const db::Rows rows = gConn.query(
            QStringLiteral("SELECT DISTINCT 岗位权限设置.id , 岗位权限设置.组代号, "
                           "岗位权限设置.岗位代号, 岗位权限设置.授权, GroupPrivilege.FormName, "
                           "GroupPrivilege.Popedom FROM  岗位权限设置 INNER JOIN GroupPrivilege "
                           "ON 岗位权限设置.组代号 = GroupPrivilege.GroupID Where 授权 = 1 AND "
                           "岗位代号=? AND Memo=? ORDER BY GroupPrivilege.Popedom"),
            {gPostCode, m});
        for (const db::Row& row : rows) {
            if (row.isNull(QStringLiteral("FormName")) || row.isNull(QStringLiteral("Popedom"))) {
                throw db::DbError(94, QStringLiteral("无效使用 Null"));
            }
            if (QAction* a = menuItem(row.text(QStringLiteral("FormName")))) {
                a->setEnabled(false);
                a->setEnabled(row.toBool(QStringLiteral("Popedom")));
            }
        }
    } catch (const std::exception& e) {
        ShowNumberedError(e, QStringLiteral("提示"));
    }
}

void MDIForm1::注销() {
    // Close the child windows; the switch waits while one of them refuses to close. Each ends
    // its boxes and modal windows with it.
    while (QMdiSubWindow* child =
               area_->subWindowList().isEmpty() ? nullptr : area_->subWindowList().constLast()) {
        area_->setActiveSubWindow(child);
        if (!child->close()) {
            return;
        }
        delete child;
    }
    // Then the windows outside the main window (the special-permission window, a picker, the
    // export dialog): none of the signed-out user's windows outlives the login.
    QList<QPointer<platform::Form>> outside;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        outside << dynamic_cast<platform::Form*>(w);
    }
    for (const QPointer<platform::Form>& window : outside) {
        if (window && !window->Unload()) {
            return;
        }
    }
    // And whatever is still up, asked for no window that closed.
    ui::endSession();
    frmLogin& login = platform::forms::instance<frmLogin>();
    login.prepareForSwitch();
    // While the login is up nothing else of the console acts: the main window takes no click
    // or key, and no menu item acts, which an assistive tool reaches past any modal window.
    for (QAction* a : items_) {
        a->setEnabled(false);
    }
    setEnabled(false);
    login.ShowModal();
    // Enabling the window enables its top-level menus again: the items take their states after.
    setEnabled(true);
    if (login.loggedIn()) {
        gateForLogin(login.maintenanceLogin());
    }
}

void MDIForm1::联系我们() {
    ui::OpenWebAddress(kMakerAddress);
}

void MDIForm1::closeEvent(QCloseEvent* event) {
    area_->closeAllSubWindows();
    if (!area_->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    if (ui::MsgBox(QStringLiteral("确认要退出系统吗？"), ui::Buttons::YesNo,
                   ui::Icon::Information) != ui::Answer::Yes) {
        event->ignore();
        return;
    }
    event->accept();
    ui::EndProgram();
}

bool MDIForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == area_->viewport() && event->type() == QEvent::Resize) {
        DrawMdiBackground(*area_);
    }
    return QMainWindow::eventFilter(watched, event);
}
