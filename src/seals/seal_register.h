#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

#include "platform/form.h"
#include "platform/window_mode.h"

class DeptTree;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
class QStatusBar;

namespace db {
class Row;
}  // namespace db

namespace platform {
class DropDown;
class FlexGrid;
class TreeView;
}  // namespace platform

// The window "印章设置": the register of the seals with their pictures, sizes, managing
// departments and keepers. Seals are added, edited and stopped, never deleted.
class frm印章设置 : public platform::Form {
public:
    frm印章设置();
    ~frm印章设置() override;

    // A new seal code: 15 characters from "0"-"8", "a"-"z" and "A"-"Z", none in use.
    QString 编号生成();
    // Lists the seals under the filters; an empty list leaves the window in add mode.
    void 印章列表();
    // Empties the edit area for a new seal.
    void 新增状态();
    // Empties the edit area; no seal is shown and nothing can be saved.
    void 初始状态();

    // Where 编号生成 draws its numbers in [0, 1); the system's generator unless set.
    void setRandomSource(std::function<double()> source);

    QLabel* Label1;
    QCheckBox* Check1;
    QLineEdit* Text10;
    QPushButton* Command9;
    QCheckBox* Check2;
    QLineEdit* Text1;
    QPushButton* Command12;
    QCheckBox* Check3;
    platform::FlexGrid* MSFlexGrid1;

    QWidget* Picture1;
    QGroupBox* Frame1;
    QWidget* Picture2;
    QLabel* Picture3;
    QLabel* Label2;
    QScrollBar* HScroll1;
    QScrollBar* VScroll1;

    QGroupBox* Frame2;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QLineEdit* Text4;
    QLineEdit* Text5;
    QPushButton* Command1;
    QLineEdit* Text6;
    QPushButton* Command2;
    QLineEdit* Text7;
    QGroupBox* Frame3;
    QLineEdit* Text8;
    QPushButton* Command3;
    QLineEdit* Text9;
    QPushButton* Command4;
    QPushButton* Command5;
    QPushButton* Command6;
    QPushButton* Command7;
    QPushButton* Command8;
    QListWidget* List1;

    QFrame* Picture4;
    platform::TreeView* TreeView1;
    QPushButton* Command10;
    QPushButton* Command11;

    QFrame* Picture5;
    QLineEdit* Text11;
    QPushButton* Command13;
    QPushButton* Command14;

    QStatusBar* StatusBar1;

protected:
    void Form_Load() override;
    void Form_Resize() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Which box the department chooser fills.
    enum class DeptTarget { Seal, Filter };

    void buildFilterStrip();
    void buildPicturePanel();
    void buildEditFrame();
    void buildDepartmentChooser();
    void buildStopPanel();
    void connectHandlers();
    void showAsDesigned();

    void clearEditArea();
    // Runs a handler; a failure is shown in the window's error box and the window goes on.
    void trap(const std::function<void()>& body);

    void MSFlexGrid1_Click();
    void showSeal(qint64 id);
    void sealGone();
    int gridRowOf(qint64 id) const;
    void paintRow(int row, bool stopped);
    void fillPosts(const QString& deptCode);
    void Command5_Click();
    void Command6_Click();
    bool checkSizesAndKeeper();
    void saveNewSeal();
    void saveEditedSeal();
    void Command7_Click();
    void Command13_Click();
    void showChooser(DeptTarget target);
    void Command10_Click();
    void Command2_Click();
    void List1_Click();
    void Label2_Click();

    // Shows the picture at its natural size; a null one empties the box to a small square.
    void setPicture(const QImage& image, int emptySide = 10);
    void Picture3_Resize();
    void Picture1_Resize();
    void centre(QWidget* panel);

    std::unique_ptr<DeptTree> deptTree_;
    // List1 drops over the edit frame with the posts of the seal's department.
    platform::DropDown* postDrop_ = nullptr;
    std::function<double()> random_;
    // Browse: no seal shown; Add: a new seal; Edit: the seal shown, which 确定 changes.
    platform::WindowMode mode_;
    DeptTarget chooserTarget_ = DeptTarget::Seal;
    // The seal whose values the edit area shows; 0 when none is.
    qint64 shownId_ = 0;
    // The chosen picture file in add mode; empty when none is chosen.
    QString picturePath_;
};
