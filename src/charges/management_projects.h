#pragma once

#include <QString>
#include <QVariant>
#include <array>
#include <memory>

#include "platform/form.h"
#include "platform/window_mode.h"
#include "session/write_under.h"

class DeptTree;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

namespace db {
class Row;
}  // namespace db

namespace platform {
class DropDown;
class FlexGrid;
class TreeView;
}  // namespace platform

// The window "管理项目设置": the management projects, each with its corresponding department,
// and two settings of the shown project that are written at a click: the property-edit lock
// (kept by project code in 房产信息编辑设定) and the interface flag.
class frm管理处设置 : public platform::Form {
public:
    frm管理处设置();
    ~frm管理处设置() override;

    // Lists the live projects in code order.
    void BMSZCL();
    // The lock of a project code: 1 locked, 0 not locked, 2 no lock row; id is set to the lock
    // row's identity, 0 when there is none.
    int 锁定设置(const QString& code, qint64& id);

    // The editor's boxes Text9(0) … Text9(17); Text9(10) holds several lines.
    QString Text9(int index) const;
    void setText9(int index, const QString& text);
    QWidget* Text9Box(int index) const { return Text9_.at(static_cast<size_t>(index)); }

    QGroupBox* Frame1;
    QComboBox* Combo1;
    QPushButton* Command5;
    QCheckBox* Check1;
    QCheckBox* Check2;
    platform::FlexGrid* Grid6;
    QPushButton* Command1;
    QPushButton* Command3D20;
    QPushButton* Command3D22;
    QPushButton* Command3D8;
    platform::TreeView* TreeView1;
    QStatusBar* StatusBar1;

    // The identity of the shown project's lock row; 0 when it has none.
    qint64 LockRowID = 0;

protected:
    void Form_Load() override;

private:
    void buildEditor();
    QHBoxLayout* buildBottomRow();
    void connectHandlers();

    void Grid6_Click();
    void Command1_Click();
    void Command3D20_Click();
    void Command3D22_Click();
    void Command3D8_Click();
    void Command5_Click();
    void TreeView1_Pick();
    void Check1_Click();
    void Check2_Click();

    void ClearFields();
    QString GetDeptName(const QString& code);
    // The project of the grid row in the editor, with its two settings; false when the
    // project is gone.
    bool showProject(int row);
    // The checks of a save, in their order; false after the first that fails.
    bool checkEditor(QVariant& balanceBase);
    // The column values a save writes, in the order of kWrittenColumns.
    QVariantList editorValues(const QVariant& balanceBase) const;
    void addProject(const QVariant& balanceBase);
    void updateProject(const QVariant& balanceBase);
    // Columns 1 to 11 of a grid row from a stored project.
    void writeGridRow(int row, const db::Row& project, const QString& deptName);
    // Widens each column but the ID to the widest of its texts in rows first to last.
    void widenColumns(int first, int last);
    void highlightRow(int row);
    int gridRowOf(qint64 id) const;
    qint64 gridId(int row) const;
    // The project was deleted meanwhile: say so and list the projects again.
    void projectGone();
    // No project shown any more: the two settings are out of reach.
    void forgetShownProject();
    // The editor emptied, with nothing for "确定" and "删除" to act on.
    void showNoProject();
    void enableSettings();

    std::array<QWidget*, 18> Text9_{};
    QLineEdit* line(int index) const;
    QPlainTextEdit* Text9_10 = nullptr;

    std::unique_ptr<DeptTree> deptTree_;
    // TreeView1 drops down over the editor from the department box.
    platform::DropDown* deptDrop_ = nullptr;
    // Browse: a project or nothing shown; Add: a new project in the editor.
    platform::WindowMode mode_;
    // The project in the editor with its stored code, captured when shown; identity 0 when
    // none is shown.
    session::ShownRecord shown_;
    qint64 shownId() const { return shown_.id(); }
    QString shownCode() const { return shown_.key.value.toString(); }
};
