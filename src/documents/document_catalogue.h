#pragma once

#include <QString>
#include <array>
#include <functional>

#include "platform/form.h"
#include "platform/window_mode.h"
#include "session/step_list.h"
#include "session/write_under.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace db {
class Row;
}  // namespace db

namespace platform {
class FlexGrid;
}  // namespace platform

// The window "文件类型及名称设置": the catalogue of administrative documents. Types on the
// left; the documents of the shown type with their flags, number rule and route level upper
// right; the sample attachments of the shown document lower right. It opens the route, seal,
// body-template and using-department dialogs of the shown document.
class FrmXZ文件类型及名称设置 : public platform::Form {
public:
    FrmXZ文件类型及名称设置();
    ~FrmXZ文件类型及名称设置() override;

    // Lists the documents of the type shown, read under it; a type without documents leaves the
    // names in add mode. False, and none listed, when the type is gone.
    bool ShouDataToMsflexgrid2();
    // Shows the number rule of the document whose name and number stand in the boxes.
    void 文号();
    // Stores the number rule shown for the document in the boxes; joins the caller's
    // transaction.
    void 保存文号();
    // Convert the route of the shown document, with its level, in one transaction. False when
    // nothing was written (a failure, shown, or the document is gone). The route is numbered
    // 1..n only while it is as read when the question was asked.
    bool 多级改单级();
    bool 单级改多级(const QList<session::ListedStep>& route);
    // Lists the attachments of the shown document, read under it. False, and none listed, when
    // the document is gone.
    bool ListAttachments();

    // Types.
    std::array<QGroupBox*, 2> Frame1{};
    platform::FlexGrid* MSFlexGrid1;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QCheckBox* Check5;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;

    // Names.
    platform::FlexGrid* MSFlexGrid2;
    QLineEdit* Text3;
    QLineEdit* Text4;
    QGroupBox* Frame3;
    std::array<QRadioButton*, 3> Option2{};
    QGroupBox* Frame2;
    std::array<QRadioButton*, 2> Option1{};
    QCheckBox* Check6;
    QPushButton* Command7;
    QPushButton* Command15;
    QCheckBox* Check1;
    QLineEdit* Text7;
    QCheckBox* Check4;
    QCheckBox* Check2;
    QCheckBox* Check3;
    QLineEdit* Text8;
    QPushButton* Command12;
    QPushButton* Command13;
    QPushButton* Command6;
    QPushButton* Command5;
    QPushButton* Command4;
    QPushButton* Command8;

    // Attachments.
    QGroupBox* Frame4;
    platform::FlexGrid* MSFlexGrid3;
    QLineEdit* Text6;
    QComboBox* Combo1;
    QLineEdit* Text5;
    QPushButton* cmdBrowser;
    QPushButton* Command11;
    QPushButton* Command10;
    QPushButton* Command9;
    QPushButton* Command14;

    QStatusBar* StatusBar1;

protected:
    void Form_Load() override;

private:
    // Sets the document's level and rewrites its route's step numbers, in one transaction;
    // `route` is false when the route is no longer as read.
    bool convertLevel(const QString& level, const std::function<bool(const QString&)>& route);
    void buildTypes();
    void buildNames();
    void buildAttachments();
    void connectHandlers();
    bool trap(const std::function<void()>& body);

    // Types.
    void LoadTypes();
    void MSFlexGrid1_Click();
    void showType();
    void resetNames();
    // After a delete that asks nothing: no type shown, and nothing to write or delete until
    // the user picks one.
    void showNoType();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void typeGone();
    void Check5_Click();
    void setCheck5Quietly(bool checked);

    // Names.
    void MSFlexGrid2_Click();
    void fillNameRow(int row, const db::Row& r);
    void showDocument();
    // After a delete that asks nothing: no document shown, and nothing to write or delete
    // until the user picks one.
    void showNoDocument();
    // Nothing of a document stays shown: its number and name, its number's parts, its
    // approval flag; its kind, level and sharing show the designed start.
    void clearDocumentBoxes();
    void Command6_Click();
    void Command5_Click();
    void Command4_Click();
    void documentGone();
    // A window opened for a document found it gone: the names of the type shown are read
    // again. The document shown stays while it is listed; else none is until the user picks
    // one. A new document being entered stays.
    void readNamesAgain();
    void Check6_Click();
    void setCheck6Quietly(bool checked);
    void setDocumentButtons(bool enabled);
    void Command7_Click();
    void Command12_Click();
    void Command13_Click();
    void Command15_Click();
    // 0 while no document is shown.
    qint64 shownDocumentId() const { return shownDocument_.id(); }
    QString shownDocumentNumber() const { return shownDocument_.key.value.toString(); }

    // Number rule and route level.
    void Option1_Click(int index);
    void setLevelQuietly(int index);
    void setLevelColumn(const QString& level);

    // Attachments.
    void clearAttachments();
    void setAttachmentsActive(bool active);
    void cmdBrowser_Click();
    void Command11_Click();
    void MSFlexGrid3_Click();
    void Command10_Click();
    void Command9_Click();
    void Command14_Click();
    void writeAttachmentRow(int row, qint64 id, const QString& title, const QString& type);
    void clearAttachmentBoxes();
    void attachmentGone();
    // The attachments listed again, none shown until the user picks one.
    void showNoAttachment();
    bool attachmentTrap(const std::function<void()>& body);

    // Browse: a type is shown; Add: a new type is being entered.
    platform::WindowMode typeMode_;
    // Browse: a document is shown, or none yet; Add: a new document is being entered.
    platform::WindowMode nameMode_;
    // Browse: no attachment chosen; Add: a new attachment; Edit: the chosen attachment,
    // which 上传 replaces.
    platform::WindowMode attachMode_;
    // The type whose documents the names area lists, captured when it is shown: a new
    // document is filed under its code.
    session::ShownRecord shownType_;
    // The saved document the names area shows (identity 0 while none is shown), captured when
    // it is shown: its attachments, number rule and route are filed under its number.
    session::ShownRecord shownDocument_;
    // Counts the listings of the names, so that a handler sees when one ran beneath it.
    int nameListings_ = 0;
};
