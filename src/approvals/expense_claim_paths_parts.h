#pragma once

#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;

// What the expense-claim path window's sources share.
namespace approvals {

inline const QString kNothingToEdit = QStringLiteral("没有可以编辑的信息,请重新查询!");
inline const QString kNothingToDelete = QStringLiteral("没有可以删除的信息,请添加新项!");

// The text before the first blank, or the whole text when it has none.
QString codeOf(const QString& item);

QLineEdit* labelledBox(QWidget* parent, const QString& caption, const QString& name, int left,
                       int top, int width);
QComboBox* labelledCombo(QWidget* parent, const QString& caption, const QString& name, int left,
                         int top, int width);

}  // namespace approvals
