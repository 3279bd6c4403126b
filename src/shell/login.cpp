#include "shell/login.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <optional>

#include "platform/app_info.h"
#include "platform/controls.h"
#include "platform/interaction.h"
#include "platform/placement.h"
#include "platform/text.h"
#include "platform/twips.h"
#include "session/error_boxes.h"
#include "session/session.h"
#include "session/shared_connection.h"
#include "shell/main_window.h"
#include "shell/maintenance_account.h"

namespace {

QString& commandLine() {
    static QString text;
    return text;
}

const QString kSwitch = QStringLiteral("切换");

QIcon drawnIcon(bool ok) {
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ok ? QColor(30, 130, 60) : QColor(190, 50, 40), 3));
    if (ok) {
        p.drawPolyline(QPolygon({QPoint(4, 13), QPoint(10, 19), QPoint(20, 5)}));
    } else {
        p.drawLine(5, 5, 19, 19);
        p.drawLine(19, 5, 5, 19);
    }
    return QIcon(pm);
}

// The posts an employee holds now: a current assignment of an employee who has not left, to a
// post and a department that are not stopped, with every row the joins need. The manual login
// offers these; a session handed over on the command line must name one of them.
db::Rows currentPosts(const QString& user, const std::optional<QString>& postCode = {}) {
    QString sql = QStringLiteral(
        "Select 员工档案.姓名,职能部门类别.部门类别代号,职能部门类别.部门类别名称,"
        "岗位类别.岗位类别编号,岗位类别.岗位类别名称, 职能部门new.职能部门编号 , "
        "职能部门new.职能部门名称, 岗位信息new.岗位代号, 岗位信息new.岗位名称, "
        "岗位员工new.主要岗位 From 岗位员工new"
        " Inner joIn 岗位信息new on 岗位员工new.岗位代号 = 岗位信息new.岗位代号"
        " Inner joIn 职能部门new on 岗位信息new.职能部门代号 = 职能部门new.职能部门编号"
        " Inner joIn 岗位类别 on 岗位信息new.岗位类别代号 = 岗位类别.岗位类别编号"
        " Inner joIn 职能部门类别 on 职能部门new.职能部门类别代号 = 职能部门类别.部门类别代号"
        " Inner joIn 员工档案 on 岗位员工new.员工代号 = 员工档案.工号"
        " Where 岗位员工new.员工代号=? and 员工档案.离职日期 is null AND "
        "(岗位员工new.离岗日期 IS NULL) AND 岗位信息new.终止日期 IS NULL AND "
        "职能部门new.终止日期 IS NULL");
    QVariantList params = {user};
    if (postCode) {
        sql += QStringLiteral(" AND 岗位信息new.岗位代号=?");
        params << *postCode;
    }
    return gConn.query(sql, params);
}

}  // namespace

void frmLogin::setCommandLine(const QString& text) {
    commandLine() = text;
}

frmLogin::frmLogin() : Form(Kind::TopLevel) {
    setObjectName(QStringLiteral("frmLogin"));
    setCaption(QStringLiteral("Qelmora系统"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(platform::twipsToPixels(5115), platform::twipsToPixels(3420));

    const auto box = [this](const QString& name, int top) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setFrame(false);
        e->setStyleSheet(QStringLiteral("background: white;"));
        platform::place(e, 1950, top, 2550, 330);
        e->installEventFilter(this);
        return e;
    };
    auto* userLabel = new QLabel(QStringLiteral("用户名"), this);
    platform::place(userLabel, 900, 1170, 960, 330);
    auto* passwordLabel = new QLabel(QStringLiteral("密  码"), this);
    platform::place(passwordLabel, 900, 1650, 960, 330);
    TxtUser = box(QStringLiteral("TxtUser"), 1170);
    txtPassword = box(QStringLiteral("txtPassword"), 1650);
    txtPassword->setEchoMode(QLineEdit::Password);

    cmdOK = new QPushButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setIcon(drawnIcon(true));
    cmdOK->setToolTip(QStringLiteral("登录"));
    cmdOK->setAccessibleName(cmdOK->toolTip());
    platform::place(cmdOK, 1950, 2250, 1050, 450);
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setIcon(drawnIcon(false));
    cmdCancel->setToolTip(QStringLiteral("退出"));
    cmdCancel->setAccessibleName(cmdCancel->toolTip());
    platform::place(cmdCancel, 3450, 2250, 1050, 450);

    Label2 = new QLabel(QStringLiteral("请您选择要登录的岗位"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setStyleSheet(QStringLiteral("color: rgb(255, 128, 0);"));
    platform::place(Label2, 300, 2070, 3000, 240);
    Label2->hide();
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    platform::labelFor(Label2, List1);
    platform::place(List1, 300, 2340, 4500, 960);
    List1->hide();

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: blue;"));
    platform::place(Label1, 3900, 3060, 1140, 270);

    // A "*" for each character of the password; Enter presses the focused button.
    setStyleSheet(QStringLiteral("QLineEdit#txtPassword { lineedit-password-character: 42; }"));
    cmdOK->setAutoDefault(true);
    cmdCancel->setAutoDefault(true);

    setTabOrder(TxtUser, txtPassword);
    setTabOrder(txtPassword, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    setTabOrder(cmdCancel, List1);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
}

void frmLogin::prepareForSwitch() {
    Tag = kSwitch;
    Label2->hide();
    List1->hide();
    txtPassword->clear();
}

bool frmLogin::switchMode() const {
    return Tag == kSwitch;
}

void frmLogin::Form_Load() {
    // A user switch always asks; only the start of the process takes the command line.
    if (!switchMode() && !commandLine().isEmpty() && takeCommandLine()) {
        return;
    }
    Label1->setText(
        QStringLiteral("V%1.%2版").arg(platform::versionMajor()).arg(platform::versionMinor()));
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
}

bool frmLogin::takeCommandLine() {
    const QStringList parts = commandLine().split(QStringLiteral("【】"));
    const QStringList values =
        parts.size() >= 2 ? parts.at(0).split(QStringLiteral("{}")) : QStringList();
    if (values.size() < 10) {
        ui::MsgBox(QStringLiteral("启动参数不完整，请登录。"), ui::Buttons::Ok,
                   ui::Icon::Information);
        return false;
    }
    SetSession(values.mid(0, 10));
    if (!ConnectDatabase(parts.at(1))) {
        ClearSession();
        return false;
    }
    bool confirmed = false;
    try {
        confirmed = !currentPosts(gUserID, gPostCode).empty();
    } catch (const std::exception& e) {
        ShowErrorNumberText(e);
    }
    if (!confirmed) {
        ClearSession();
        ui::MsgBox(QStringLiteral("启动参数中的用户或岗位无效，请登录。"), ui::Buttons::Ok,
                   ui::Icon::Information);
        return false;
    }
    loggedIn_ = true;
    StartMainWindow(false);
    return true;
}

bool frmLogin::ConnectDatabase(const QString& connectionString) {
    gConnString = connectionString.isEmpty() ? ConnectionStringFromSettings() : connectionString;
    if (OpenConnection()) {
        return true;
    }
    ui::MsgBox(QStringLiteral("数据库连接失败!"), ui::Buttons::Ok, ui::Icon::Information,
               QStringLiteral("连接提示"));
    return false;
}

void frmLogin::cmdOK_Click() {
    const QString user = platform::Trim(TxtUser->text());
    const QString password = platform::Trim(txtPassword->text());
    // After each refusal the focus is on the box to fill: a key pressed next must not press a
    // button (登录 again, or 退出).
    if (user.isEmpty()) {
        ui::Refuse(QStringLiteral("用户名不能为空!"), TxtUser, {});
        return;
    }
    if (password.isEmpty()) {
        ui::Refuse(QStringLiteral("密码不能为空!"), txtPassword, {});
        return;
    }
    ClearSession();
    maintenanceLogin_ = false;
    if (!ConnectDatabase(QString())) {
        TxtUser->setFocus();
        return;
    }
    if (maintenance::matches(TxtUser->text(), txtPassword->text())) {
        gUserID = QStringLiteral("超级用户");
        maintenanceLogin_ = true;
        finishLogin();
        return;
    }
    try {
        const db::Rows users =
            gConn.query(QStringLiteral("Select * From 员工档案 Where 工号 =? and 帐号密码=?"),
                        {user, password});
        if (users.empty()) {
            ui::Refuse(QStringLiteral("用户名或密码不正确,请重新输入!"), txtPassword, {});
            return;
        }
        const db::Rows posts = currentPosts(user);
        if (posts.empty()) {
            ui::Refuse(QStringLiteral("对不起，您没有岗位，请选择系统管理员"), TxtUser,
                       {.icon = ui::Icon::None});
            return;
        }
        List1->clear();
        postRecords_.clear();
        static const QStringList columns = {
            QStringLiteral("姓名"),         QStringLiteral("职能部门编号"),
            QStringLiteral("职能部门名称"), QStringLiteral("岗位代号"),
            QStringLiteral("岗位名称"),     QStringLiteral("部门类别代号"),
            QStringLiteral("部门类别名称"), QStringLiteral("岗位类别编号"),
            QStringLiteral("岗位类别名称")};
        for (const db::Row& row : posts) {
            QStringList record = {TxtUser->text()};
            for (const QString& column : columns) {
                if (row.isNull(column)) {
                    throw db::DbError(94, QStringLiteral("无效使用 Null"));
                }
                record << row.text(column);
            }
            List1->addItem(row.text(QStringLiteral("职能部门名称")) + QLatin1Char(' ') +
                           row.text(QStringLiteral("岗位名称")) + QLatin1Char('(') +
                           (row.toBool(QStringLiteral("主要岗位")) ? QStringLiteral("主要")
                                                                   : QStringLiteral("兼职")) +
                           QLatin1Char(')'));
            postRecords_.push_back(record);
        }
        if (postRecords_.size() == 1) {
            List1->setCurrentRow(0);
            takePost(0);
            return;
        }
        Label2->show();
        List1->show();
        List1->raise();
        List1->setCurrentRow(0);
        // The list covers the buttons: the focus must not stay on one the user cannot see.
        List1->setFocus();
    } catch (const std::exception& e) {
        ShowErrorNumberText(e);
        TxtUser->setFocus();
    }
}

void frmLogin::List1_DblClick() {
    const int index = List1->currentRow();
    if (index >= 0 && index < static_cast<int>(postRecords_.size())) {
        takePost(index);
    }
}

void frmLogin::takePost(int index) {
    QStringList values;
    for (const QString& v : postRecords_.at(static_cast<size_t>(index))) {
        values << platform::Trim(v);
    }
    SetSession(values);
    finishLogin();
}

void frmLogin::finishLogin() {
    loggedIn_ = true;
    if (switchMode()) {
        Unload();
        return;
    }
    StartMainWindow(maintenanceLogin_);
}

void frmLogin::cmdCancel_Click() {
    ending_ = true;
    ui::EndProgram();
}

bool frmLogin::Form_QueryUnload() {
    // Closing the switch window without a login is its cancel button; at the start the
    // program simply has no window left.
    if (switchMode() && !loggedIn_ && !ending_) {
        cmdCancel_Click();
    }
    return true;
}

void frmLogin::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        cmdCancel->click();
        return;
    }
    Form::keyPressEvent(event);
}

bool frmLogin::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        auto* box = static_cast<QLineEdit*>(watched);
        box->selectAll();
        if (watched == TxtUser) {
            Label2->hide();
            List1->hide();
        }
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void frmLogin::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(222, 236, 250));
    g.setColorAt(1, QColor(160, 196, 232));
    p.fillRect(rect(), g);
    p.setPen(QColor(40, 80, 140));
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 14, width(), 40), Qt::AlignCenter, QStringLiteral("Qelmora 系统设置"));
    p.setPen(QColor(90, 120, 170));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void StartMainWindow(bool maintenanceLogin) {
    MDIForm1& main = MDIForm1::instance();
    // Without a window manager "maximised" means nothing: cover the screen ourselves.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        main.setGeometry(screen->availableGeometry());
    }
    main.showMaximized();
    main.raise();
    main.activateWindow();
    main.gateForLogin(maintenanceLogin);
    if (auto* login = platform::forms::existing<frmLogin>()) {
        login->Unload();
    }
}
