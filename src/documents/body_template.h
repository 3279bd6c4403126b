#pragma once

#include <QColor>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

#include "platform/form.h"
#include "session/write_under.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace db {
class Row;
}  // namespace db

namespace platform {
class PageView;
class RichTextBox;
}  // namespace platform

// The dialog "文件模板设置": the body template of one document name, either formatted text
// written in place or a web page with its pictures. Working copies of web pages and their
// pictures go to a folder of the document's own.
class frmXZ文件模板设置 : public platform::Form {
public:
    frmXZ文件模板设置();
    ~frmXZ文件模板设置() override;

    // Shows the template of the document name whose XZ文件名称 row has this identity, modal
    // and maximised, with the name as its title.
    static void Open(qint64 nameRowId, const QString& nameAsShown);

    // The body of the page the web view shows.
    QString 获取网页内容() const;
    // Stores one picture row of the template; a null image stores the row without one.
    void 保存网页图片(const QString& imageName, const QVariant& image, qint64 templateId);
    // Writes every picture of the template into the document's folder.
    void 下载模板图片(qint64 templateId);

    QLabel* Label1;
    QCheckBox* Check1;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command5;

    QFrame* Picture1;
    std::array<QLabel*, 5> Label3{};
    QLineEdit* Text8;
    QLineEdit* Text9;
    QPushButton* Command9;
    std::array<QCheckBox*, 4> Check3{};
    QLabel* Label20;
    QFrame* Picture5;
    std::array<QLabel*, 30> Label19{};
    std::array<QRadioButton*, 3> Option1{};
    platform::RichTextBox* Text3;

    QFrame* Picture2;
    platform::PageView* WebBrowser1;

    QFrame* Picture3;
    QPlainTextEdit* Text1;
    QLineEdit* Text2;
    // The extension "提取图片" found last.
    QString Text2Tag;
    QPushButton* Command8;
    QPushButton* Command6;
    QPushButton* Command7;

    // The page path: the file the web view shows, as last imported, loaded or saved.
    const QString& pagePath() const { return pagePath_; }
    // The folder of this document's working copies.
    const QString& folder() const { return folder_; }
    // The current colour (the swatch's).
    const QColor& currentColour() const { return colour_; }

protected:
    void Form_Load() override;
    void Form_Resize() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar();
    void buildPalette();
    void buildPagePanel();
    void buildSourcePanel();
    void buildButtons();
    void connectHandlers();
    void layoutPanels();

    // Reads the document's template when the dialog is shown.
    void Form_Activate();
    std::optional<db::Row> templateRow() const;
    // Shows a stored template in the mode of its kind; `again` is the reload after a save
    // was declined: the page path stays and a formatted-text row leaves the page alone.
    void showTemplate(const db::Row& row, bool again);
    void showPageRow(const db::Row& row, bool setPath);

    void Check1_Click();
    void Command1_Click();
    void saveTemplate();
    bool askBlankTemplate(const std::optional<db::Row>& row);
    void Command2_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command8_Click();

    void Check3_Click(int index);
    void Option1_Click(int index);
    void Label20_Click();
    void Label19_Click(int index);
    void Command9_Click();
    void Text3_SelChange();
    void setSwatch(const QColor& colour);

    qint64 documentId() const { return document_.key.value.toLongLong(); }

    // The document the dialog shows, from the Tag when it is shown; identity 0 when the Tag
    // holds none.
    session::ShownRecord document_;
    QString folder_;
    QString pagePath_;
    QColor colour_ = Qt::black;
    // The formatted text came with pictures, tables or lists that a save drops.
    bool dropped_ = false;
};
