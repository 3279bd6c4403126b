#pragma once

#include <array>

#include "platform/form.h"
#include "platform/window_mode.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class ListBox;
}

// The window "房屋性质设置": the code list of housing natures.
class frm房屋性质设置 : public platform::Form {
public:
    frm房屋性质设置();

    // Fills the list from the table in code order and shows the first entry.
    void FWXZCL();

    platform::ListBox* List9;
    // The code and nature boxes; each names its column in its Tag.
    std::array<QLineEdit*, 2> Text7{};
    std::array<QString, 2> Text7Tag{};
    QPushButton* Command3D16;
    QPushButton* SSCommand2;
    QPushButton* Command3D18;
    std::array<QLabel*, 2> Label1{};

protected:
    void Form_Load() override;

private:
    void List9_Click();
    void Command3D16_Click();
    void SSCommand2_Click();
    void Command3D18_Click();

    // Each box takes the column its Tag names; NULL shows as empty.
    void showRecord(qint64 id);
    // The column values of the two boxes, by their Tags.
    QVariantList boxValues() const;
    QString entryText(const QString& code, const QString& nature) const;
    // The entry's row was deleted meanwhile: say so and read the list again.
    void rowGone();

    platform::WindowMode mode_;
};
