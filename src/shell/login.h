#pragma once

#include <QStringList>
#include <vector>

#include "platform/form.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The login window: the first window of the process, and the user switch of the main window
// (Tag "切换").
class frmLogin : public platform::Form {
public:
    frmLogin();

    // The text the program was started with (the design's command line).
    static void setCommandLine(const QString& text);

    // Readies the window for the user switch of the main window's 注销: switch mode, the
    // posts hidden, the password box empty.
    void prepareForSwitch();

    // True once a login in this window filled the session.
    bool loggedIn() const { return loggedIn_; }
    // True when that login was the maintenance account's.
    bool maintenanceLogin() const { return maintenanceLogin_; }

    QLineEdit* TxtUser;
    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QLabel* Label1;
    QLabel* Label2;
    QListWidget* List1;

protected:
    void Form_Load() override;
    bool Form_QueryUnload() override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool switchMode() const;
    bool ConnectDatabase(const QString& connectionString);
    bool takeCommandLine();
    void cmdOK_Click();
    void cmdCancel_Click();
    void List1_DblClick();
    void takePost(int index);
    void finishLogin();

    // One post offered to the user, in the order of the session.
    std::vector<QStringList> postRecords_;
    bool loggedIn_ = false;
    bool maintenanceLogin_ = false;
    bool ending_ = false;
};

// Shows the main window for the session just started, its menus as that login gives them, and
// closes the login window.
void StartMainWindow(bool maintenanceLogin);
