#pragma once

#include <QPointer>
#include <QString>
#include <array>

#include "platform/form.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace platform {
class FlexGrid;
}  // namespace platform

// The dialog that exports a window's grid into a worksheet of an .xlsx workbook under a
// title block. A caller opens it with
//     auto& dialog = platform::forms::instance<frmToExcel>();
//     dialog.Config(*MSFlexGrid1, sheetName, title);
//     dialog.Show();
// and may set dialog.Tag beforehand for the title block's second line. The dialog stays
// loaded (a second opening reuses it) until an export succeeds or 退出 is pressed.
class frmToExcel : public platform::Form {
public:
    frmToExcel();

    // Prepares the column picker for MGrid (all titled columns marked) and puts TableName into
    // the sheet box and title into the title box. Loads the dialog when needed.
    void Config(platform::FlexGrid& MGrid, const QString& TableName, const QString& title);
    // Writes the marked columns of Grid, read as it is now, into the workbook named in the path
    // box, replacing a workbook already there once the user agrees, and opens it with its
    // program when Check1 is checked. True when the workbook was saved. A name without a
    // folder is taken in the documents folder and a name without an extension gets ".xlsx";
    // the path box then shows the whole path. Right-aligned columns go out as amounts with two
    // decimals, general columns as numbers only when all their data are plain decimals, and
    // every other cell as the text the grid shows.
    bool To_Execl(platform::FlexGrid* Grid, const QString& Caption, const QString& ExName);
    // The cell name of the 0-based column C and the row J ("A4", "AB10", up to "XFD"); an
    // empty text for a column the worksheet does not have.
    static QString RangeNom(int C, int J);

    // The grid given to Config; null once the grid is gone.
    QPointer<platform::FlexGrid> Grid;

    std::array<QLabel*, 3> Label1{};
    std::array<QLineEdit*, 3> Text1{};
    QPushButton* Command1;
    QCheckBox* Check1;
    QFrame* Shape1;
    platform::FlexGrid* Grid1;
    QPushButton* Command2;
    QPushButton* Command3;
    QStatusBar* StatusBar1;

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Command1_Click();
    void Command2_Click();
    void Grid1_Click();
    void Grid1_DblClick();
    // The workbook the path box names; empty, with the reason in errorDescription_, when it
    // names a folder.
    QString workbookPath(const QString& typed);
    void writeWorkbook(platform::FlexGrid& grid, const QString& title, const QString& sheetName,
                       const QString& path);

    // Why the last export stopped; nothing is said when the user chose to stop it.
    QString errorDescription_;
    bool stoppedByUser_ = false;
};
