#pragma once

#include <QString>
#include <array>

#include "platform/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The window "文件默认流转路径设置": the default route of one document. So far it keeps what
// the catalogue passes it.
class frmXZ文件默认流转路径设置 : public platform::Form {
public:
    frmXZ文件默认流转路径设置();

    // Opens the route of the document, or turns the open window to it, and brings it to the
    // front. A single-level route has no order to move steps in.
    static void Open(const QString& trimmedNumber, const QString& trimmedName, bool multiLevel);

    // Label1(0) shows the document and its level.
    std::array<QLabel*, 4> Label1{};
    // The level as Label1(0) holds it: "0" multi-level, "1" single-level.
    QString Label1Tag;
    std::array<QPushButton*, 2> Command32{};
    QLineEdit* Text14;
};
