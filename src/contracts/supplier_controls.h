#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

// The controls of the supplier window's tabs, named as the window names them.
namespace contracts {

inline QLineEdit* textBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

// Enter on a focused button clicks it.
inline QPushButton* button(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(true);
    return b;
}

}  // namespace contracts
