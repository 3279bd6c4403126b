#include "budget/budget_window_parts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "platform/controls.h"
#include "platform/interaction.h"

namespace budget {

namespace {
const QString kTitle = QStringLiteral("系统提示");
}

ErrorBox windowBox() {
    return ErrorBox::Text(kTitle);
}

void tell(const QString& text) {
    ui::MsgBox(text, ui::Buttons::Ok, ui::Icon::Information, kTitle);
}

QLineEdit* textBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

QLineEdit* readOnlyBox(QWidget* parent, const QString& name) {
    QLineEdit* box = textBox(parent, name);
    box->setReadOnly(true);
    platform::shadeWhenReadOnly(box);
    return box;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    b->setAutoDefault(true);
    return b;
}

QComboBox* editableCombo(QWidget* parent, const QString& name, const QStringList& items) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    noChoice(combo);
    return combo;
}

QComboBox* fixedCombo(QWidget* parent, const QString& name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    return combo;
}

void noChoice(QComboBox* combo) {
    combo->setCurrentIndex(-1);
    if (combo->isEditable()) {
        combo->clearEditText();
    }
}

}  // namespace budget
