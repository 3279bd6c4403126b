#pragma once

#include <QString>
#include <optional>

#include "db/rows.h"
#include "platform/form.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// A window that keeps the address of one outside interface: the row of 系统设置表 whose 名称
// is the window's key.
class InterfaceAddressForm : public platform::Form {
public:
    QLabel* Label1;
    QPlainTextEdit* Text1;
    // The identity of the window's row as text; "" while the window knows of none.
    QString Text1Tag;
    QPushButton* Command1;
    QPushButton* Command2;

protected:
    InterfaceAddressForm(const QString& name, const QString& caption, const QString& key,
                         const QString& question);

    void Form_Load() override;

private:
    // Shows the row of the key with the lowest ID; without one the box is emptied.
    void readRow();
    // Shows a row read and holds it as the window's; without one the box is emptied.
    void showRow(const std::optional<db::Row>& row);
    void Command1_Click();
    // Adds the key's row only while the key has none; otherwise shows the one stored.
    void addRow(const QString& address);
    // Changes the window's row; when it is gone, as a delete that finds it gone.
    void changeRow(qint64 id, const QString& address);
    // Deletes the window's row, then shows whichever row of the key is left.
    void deleteRow(qint64 id);
    // The row was deleted meanwhile: say so, and show and hold the row of the key left;
    // with none left, forget the row and say `text`.
    void rowGone(const std::optional<db::Row>& left, const QString& text);

    QString key_;
    QString question_;
};
