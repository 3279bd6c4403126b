#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "platform/form.h"
#include "session/write_under.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace db {
class Rows;
}  // namespace db

namespace platform {
class DirListBox;
class DriveListBox;
class FlexGrid;
class TreeNode;
class TreeView;
}  // namespace platform

// The window "开票项目设置": for one management project at a time, each live charge item tied
// to an item of the project's tax-control disk, with its rate and taxable account; the copy of
// a project's settings onto other projects. Three panels that no control opens keep the
// project's interface-file directories and numbering (invoicing_items_panels.cpp).
class frm开票项目设置 : public platform::Form {
public:
    // Grid columns.
    static constexpr int kItem = 1;
    static constexpr int kDisplay = 2;
    static constexpr int kAccount = 3;
    static constexpr int kDiskCode = 4;
    static constexpr int kDiskName = 5;
    static constexpr int kRate = 6;
    static constexpr int kId = 7;

    frm开票项目设置();

    // Fills TreeView1 with the chart of accounts, every account at the top and then hung under
    // its parent.
    void 科目列表();
    // Fills the numbering panel's boxes for the chosen project.
    void 获取编号();

    // The shown project's code and name; empty texts while none is shown.
    QString projectCode() const;
    QString projectName() const;
    // The identity of the shown project; 0 when none is shown.
    qint64 projectId() const;
    // The directory file of the chosen project, in the per-user data folder; an empty text
    // when the project's name cannot name a file.
    QString directoryFile() const;

    // Where the folder chooser puts the name box of a new folder, in twips within Picture3:
    // d the number of "/" in the path box, c the entries of the directory list.
    struct NameBoxPlace {
        int left;
        int top;
        int width;
    };
    static NameBoxPlace nameBoxPlace(int d, int c);

    std::array<QLabel*, 15> Label1{};
    QComboBox* Combo1;
    QFrame* Shape1;
    QLabel* Label2;
    platform::FlexGrid* MSFlexGrid1;
    QLineEdit* Text1;
    QPushButton* Command3;
    QPushButton* Command1;
    QPushButton* Command2;
    QStatusBar* StatusBar1;

    // The copy panel.
    QFrame* Picture1;
    QToolButton* Image1;
    QListWidget* List1;
    QCheckBox* Check1;
    QPushButton* Command4;

    // The account panel.
    QFrame* Picture5;
    QToolButton* Image5;
    platform::TreeView* TreeView1;
    QLineEdit* Text6;
    QPushButton* Command11;

    // The directory panel.
    QFrame* Picture2;
    QToolButton* Image2;
    std::array<QLineEdit*, 4> Text2{};
    std::array<QPushButton*, 4> Command6{};
    QPushButton* Command5;

    // The folder chooser; its Tag is the directory row it serves.
    QFrame* Picture3;
    int Picture3Tag = 0;
    QToolButton* Image3;
    platform::DriveListBox* Drive1;
    platform::DirListBox* Dir1;
    QLineEdit* Text3;
    QLineEdit* Text4;
    QPushButton* Command9;
    QPushButton* Command7;
    QPushButton* Command8;

    // The numbering panel.
    QFrame* Picture4;
    QToolButton* Image4;
    std::array<QLineEdit*, 2> Text5{};
    QPushButton* Command10;

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int kButtonWidth = 1095;
    // A raised panel, hidden; its close image at the top right hides it.
    static QFrame* newPanel(QWidget* parent, const QString& name, int left, int top, int width,
                            int height);
    static QToolButton* newCloseImage(QFrame* panel, const QString& name);
    static QPushButton* newPanelButton(QWidget* parent, const QString& name, const QString& caption,
                                       int left, int top, int width = kButtonWidth);

    void buildGridArea();
    void buildCopyPanel();
    void buildAccountPanel();
    void buildInterfacePanels();
    void connectInterfacePanels();

    void LoadItems();
    void LoadProjects();
    void Combo1_Click();
    // The shown project's rows, and the other projects to copy them to.
    void showChosenProject();
    void MSFlexGrid1_Click();
    void Text1_Enter();
    void Command3_Click();
    void TreeView1_NodeClick(platform::TreeNode* node);
    void Command11_Click();
    void Command1_Click();
    void Label2_Click();
    void Check1_Click();
    void Command4_Click();
    // The editor's key rule in the current column.
    bool editorTakes(QChar typed, const QString& text) const;

    // The tax settings filed under a project code.
    static db::Rows projectRows(const QString& project);
    // A project's rows into columns 3 to 7; no rows: every item as its own.
    void showProject(const db::Rows& rows);
    // The shown project is gone: say so and read the projects again, none chosen.
    void projectGone();
    // Another record a write is filed under is gone: the projects and items are read again,
    // the shown project still shown.
    void readAgain();
    void chargeItemChanged(const session::ShownRecord& item);
    // No project chosen: nothing to write under.
    void showNoProject();
    void hideEditor();
    void hideInterfacePanels();
    void closeCopyPanel();
    // The first data row that is partly filled, or whose rate is no number; 0 when none is.
    int incompleteRow() const;
    // A charge item's own taxable account as column 3 shows it.
    static QString accountCell(const QString& code, const QString& name, bool found);

    void Command6_Click(int index);
    void Command5_Click();
    void Drive1_Change();
    void Dir1_Change();
    void Command9_Click();
    void Text4_Enter();
    void Command7_Click();
    void Command10_Click();
    void explainNumbering();
    // The explanation line of the numbering panel for the two boxes' texts.
    static QString numberingNote(const QString& prefix, const QString& start);

    // The folder that "新建文件夹" made last, until it is named.
    QString newFolder_;
    // The project shown, captured when the user chose it.
    session::ShownRecord project_;
};
