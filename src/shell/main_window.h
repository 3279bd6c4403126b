#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>

class QAction;
class QMdiArea;
class QMenu;
class BannerBox;

// The main window: the frame of every settings window, its menus and their gating.
class MDIForm1 : public QMainWindow {
public:
    // The main window of the process, created on first use.
    static MDIForm1& instance();
    static MDIForm1* existing();
    ~MDIForm1() override;

    // Gives every menu item its state for the login just made, from that login alone: the
    // maintenance account has every item, anyone else what the gating gives the session's post.
    void gateForLogin(bool maintenanceLogin);

    // The menu gating: the always-enabled items enabled and every other item disabled, then each
    // item that a permission group of the session's post names for program m takes that group's
    // right.
    void 权限设置(const QString& m);

    // Switches the user (menu item 注销).
    void 注销();

    QMdiArea* area() const { return area_; }
    // A menu item or top-level menu by its name.
    QAction* menuItem(const QString& name) const;
    // Every menu item, top-level menus included, in the order of the menu tree.
    const QList<QAction*>& menuItems() const { return items_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MDIForm1();
    void buildMenus();
    QMenu* topMenu(const QString& name);
    QAction* item(QMenu* menu, const QString& name, std::function<void()> onClick);
    void separator(QMenu* menu, const QString& name, bool visible = true);
    void 联系我们();

    QMdiArea* area_ = nullptr;
    BannerBox* Picture1 = nullptr;
    QList<QAction*> items_;
};
