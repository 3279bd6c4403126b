#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/form.h"
#include "platform/window_mode.h"
#include "session/step_list.h"
#include "session/write_under.h"

class DeptTree;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class FlexGrid;
class TreeView;
}  // namespace platform

// The window "文件紧急程度及处理时限设置": the urgency levels of administrative documents, each
// with its processing time limit in hours and the posts the limit does not bind, edited in
// place in one grid.
class frm文件紧急程度及处理时限设置 : public platform::Form {
public:
    frm文件紧急程度及处理时限设置();
    ~frm文件紧急程度及处理时限设置() override;

    // Reconnects, lists the levels in their order and returns the window to browsing.
    void 读取紧急程度设置();

    platform::FlexGrid* MSFlexGrid1;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* Command8[2];
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command5;
    QPushButton* Command6;
    QLineEdit* Text1;
    QLabel* Picture2;
    QPushButton* Command7;

    QFrame* Picture1;
    QLabel* Image1[2];
    platform::TreeView* TreeView1;
    QPushButton* Command1;
    QPushButton* Command2;

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildChooser();
    // Runs a handler; a failure shows its description and the window goes on. False after a
    // failure.
    bool trap(const std::function<void()>& body);

    void browse();
    void MSFlexGrid1_Click();
    // Puts the floating controls over the current cell as they are shown.
    void positionEditor();
    void setLevelButtons(bool enabled);
    // Enter in the editor: on along the row, up to the posts.
    void Text1_Enter();
    // The editor's key rule: digits and one point in the time limit, anything elsewhere.
    bool editorTakes(QChar typed, const QString& text) const;
    void Command3_Click();
    void Command4_Click();
    // Saves the level in this grid row: the new level in add mode, else an update by its ID.
    void saveRow(int row);
    void Command5_Click();
    void Command8_Click(int index);
    void Command7_Click();
    void Command1_Click();
    // The level is no longer as the grid shows it: say so and list the levels again.
    void levelGone();
    // Whether this grid row holds a stored level (not the new level of add mode).
    bool isListed(int row) const;
    // The stored level in this grid row: its identity and the number it was listed with, or that
    // the window wrote since, both kept as read (a NULL as none), never taken from a cell's text.
    session::ListedStep listedLevel(int row) const;
    void setListedLevel(int row, const session::ListedStep& level);
    // The levels the grid lists, with the numbers they were listed with, but for the row
    // `leaving` (none when 0) and a new level not yet stored.
    QList<session::ListedStep> listedLevels(int leaving = 0) const;
    // The level in this grid row as the window shows it: its identity and its name.
    session::ShownRecord shownLevel(int row) const;
    // The row of the stored level of this identity, or of the new level for none; -1 when gone.
    int rowOfLevel(std::optional<qint64> id) const;

    std::unique_ptr<DeptTree> deptTree_;
    // Browse: the grid's levels are edited in place; Add: the last row is a new level.
    platform::WindowMode mode_;
    // While a level is added: the number proposed for it, with the listing it came from.
    std::optional<session::ProposedStep> proposal_;
    // The level the chooser was opened on: its ID, or none for the new level of add mode.
    std::optional<qint64> chooserLevel_;
};
