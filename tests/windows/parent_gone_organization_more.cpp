/*
 * Three more parent-gone cases: a menu item added under the tree node 系统权限设置 in the group window,
 * and two on document A2 in the document catalogue window. Of these two, one saves over an
 * attachment and the other switches A2's route to one level. The cases fill ParentGone by
 * position, in the order name, fixture, opener, removal, re-add, write, rows query, message,
 * read-again check and questions. MenuItemChoice here answers No only to the fixed question
 * 是否要添加模块？ and gives every input box the item name. parentGoneOrganizationMore returns the three
 * cases.
 */
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "parent_gone.h"

#include "document_fixtures.h"
#include "documents/document_catalogue.h"
#include "editor_tables.h"
#include "group_fixtures.h"
#include "organization/permission_groups.h"
#include "platform/flex_grid.h"
#include "platform/interaction.h"
#include "platform/tree_view.h"
#include "window_test.h"

namespace testsupport {

namespace {

// ---- 组策略: a menu item added under a node, filed under the node's name ----

// Answers a right click's second question (a menu item, not a module) and the item's name;
// every other box goes to the test's script.
class MenuItemChoice : public ui::Handler {
public:
    // Installs itself as the handler and keeps the previous one, to forward to and to restore.
    explicit MenuItemChoice(QString name) : name_(std::move(name)), script_(ui::setHandler(this)) {}
    // Restores the previous handler, so the override ends with the object's scope.
    ~MenuItemChoice() override { ui::setHandler(script_); }
    MenuItemChoice(const MenuItemChoice&) = delete;
    MenuItemChoice& operator=(const MenuItemChoice&) = delete;

    void boxInTransaction(const QString& what) override { script_->boxInTransaction(what); }
    ui::Answer message(const ui::MessageCall& call) override {
        // The fixed question is answered No, choosing a menu item; every other box goes to the
        // script.
        return call.text == QStringLiteral("是否要添加模块？") ? ui::Answer::No
                                                               : script_->message(call);
    }
    // Any input box gets the item name, whatever its prompt.
    QString input(const QString&, const QString&, const QString&) override { return name_; }
    QString file(const ui::FileDialogCall& call) override { return script_->file(call); }
    bool font(QFont& font) override { return script_->font(font); }
    bool openWithProgram(const QString& path) override { return script_->openWithProgram(path); }
    bool openWebAddress(const QString& address) override {
        return script_->openWebAddress(address);
    }
    void beep(int frequency, int milliseconds) override { script_->beep(frequency, milliseconds); }
    void endProgram() override { script_->endProgram(); }

private:
    QString name_;
    // Not owned; restored on destruction.
    ui::Handler* script_;
};

// Seeds only group 01 with no rights. The right click on 系统权限设置 adds 岗位权限设置's sibling item 岗位授权
// under it, while the other console removes and re-adds that node.
ParentGone menuItemUnderANode() {
    return {
        QStringLiteral("组策略 添加下级菜单项"),
        [](FixtureDb& db) {
            db.addOrganization();
            addSettingsMenu(db);
            db.exec(QStringLiteral(
                "INSERT INTO [Group] (GroupID, GroupName, FileLevel) VALUES ('01', '管理组', 1)"));
        },
        [] { return openGroupAt(0, QStringLiteral("01")); },
        {QStringLiteral("DELETE FROM ApplicationModule WHERE Name = '系统权限设置'")},
        {QStringLiteral("INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, "
                        "SuperiorModuleID) VALUES ('系统权限设置', '系统权限设置', '系统设置', "
                        "'系统设置')")},
        [](QWidget* w) {
            platform::TreeView* tree = as<frmRole>(w)->TreeView1;
            platform::TreeNode* node = nullptr;
            // The loop does not stop at a match, so the last node with the text is selected.
            for (int i = 1; i <= tree->Count(); ++i) {
                if (tree->NodeAt(i)->Text() == QStringLiteral("系统权限设置")) {
                    node = tree->NodeAt(i);
                }
            }
            QVERIFY(node != nullptr);
            node->EnsureVisible();
            tree->setSelectedItem(node);
            // Lives until the lambda ends, covering every box the emitted right click opens.
            const MenuItemChoice choice(QStringLiteral("岗位授权"));
            emit tree->MouseUp(Qt::RightButton, QPoint());
        },
        QStringLiteral("SELECT UniqueID, ApplicationModuleID, Name, Memo, SuperiorModuleID FROM "
                       "ApplicationModule"),
        QStringLiteral("该菜单项已不存在，菜单将重新读取"),
        [](QWidget* w) {
            // Lets pending events be handled before the tree is counted against ApplicationModule.
            QCoreApplication::processEvents();
            return as<frmRole>(w)->TreeView1->Count() ==
                   table(QStringLiteral("SELECT UniqueID FROM ApplicationModule")).size();
        },
        {QStringLiteral("是否要添加模块或菜单项？")},
    };
}

// ---- 文件类型及名称设置: an attachment of a document, edited ----

ParentGone attachmentEdited() {
    using W = FrmXZ文件类型及名称设置;
    return {
        QStringLiteral("文件类型及名称设置 附件 上传修改"),
        [](FixtureDb& db) {
            // The attachment 请示范文 takes both the ID and the 文件编号 of A2 through INSERT … SELECT, so
            // it is filed under both. No row is inserted if A2 is missing.
            documentCatalogueFixture(db);
            db.exec(QStringLiteral(
                "INSERT INTO XZ文件附件模板 (模板标题, 模板文件类型, 行政文件ID, 文件编号) "
                "SELECT '请示范文', 'txt', ID, 文件编号 FROM XZ文件名称 WHERE 文件编号 = 'A2'"));
        },
        []() -> QWidget* {
            // Null when the catalogue could not be opened on A2; the case then has no window.
            QWidget* w = openCatalogueOnA2();
            if (w == nullptr) {
                return nullptr;
            }
            clickRow(as<W>(w)->MSFlexGrid3, 1);
            // Requires grid row 1 to have loaded the attachment's title into Text6.
            return as<W>(w)->Text6->text() == QStringLiteral("请示范文") ? w : nullptr;
        },
        {kRemoveA2},
        {kAddA2Again},
        [](QWidget* w) {
            // Saves the attachment with a new title, file name and content, which would write the
            // row under A2's ID and number.
            saveAttachment(as<W>(w), QStringLiteral("请示范文二"), QStringLiteral("范文.txt"),
                           "范文");
        },
        QStringLiteral("SELECT ID, 模板标题, 模板文件类型, 模板内容, 行政文件ID, 文件编号 FROM "
                       "XZ文件附件模板"),
        QStringLiteral("该文件已不存在，列表将重新读取"),
        [](QWidget* w) {
            W* window = as<W>(w);
            // Rows 1 means only the header row is left in the attachment grid.
            return window->Text3->text().isEmpty() && window->MSFlexGrid3->Rows() == 1;
        },
    };
}

// ---- 文件类型及名称设置: a document's route, converted to one level ----

ParentGone routeLevelConverted() {
    using W = FrmXZ文件类型及名称设置;
    return {
        QStringLiteral("文件类型及名称设置 流程类型 改单级"),
        [](FixtureDb& db) {
            documentCatalogueFixture(db);
            // Two route steps for A2 in department 0101, P02 as step 1 and P03 as step 2, both
            // multi-level (单级流转 0). The int step number binds to the second placeholder.
            for (const auto& [post, number] : {std::pair{"P02", 1}, {"P03", 2}}) {
                db.exec(QStringLiteral("INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, "
                                       "岗位编号, 环节序号, 单级流转, 需要回复) VALUES ('A2', "
                                       "'0101', ?, ?, 0, 0)"),
                        {QString::fromUtf8(post), number});
            }
        },
        openCatalogueOnA2,
        {kRemoveA2},
        {kAddA2Again},
        [](QWidget* w) { as<W>(w)->Option1[1]->click(); },
        QStringLiteral(
            "SELECT r.ID, r.文件编号, r.环节序号, n.流程类型 FROM "
            "XZ文件默认流转路径设置 r LEFT JOIN XZ文件名称 n ON n.文件编号 = r.文件编号"),
        QStringLiteral("该文件已不存在，列表将重新读取"),
        [](QWidget* w) { return as<W>(w)->Text3->text().isEmpty(); },
        {QStringLiteral("已经设置了多级流转的流转环节，是否要改成单级流转？")},
    };
}

}  // namespace

// The three cases, in the order given.
QList<ParentGone> parentGoneOrganizationMore() {
    return {menuItemUnderANode(), attachmentEdited(), routeLevelConverted()};
}

}  // namespace testsupport
