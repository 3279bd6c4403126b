#include "platform/key_rules.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>
#include <algorithm>

namespace platform {

namespace {

// The characters of the text that pass, typed one after another at the caret into kept.
QString passing(const KeyRule& rule, const QString& text, QString kept, int caret) {
    QString out;
    for (const QChar c : text) {
        if (c.unicode() < 32 || !rule(c, kept, caret)) {
            continue;
        }
        kept.insert(caret++, c);
        out += c;
    }
    return out;
}

// The text an edit put in and where: what the box reads now between the part in front and
// the part behind that it still shares with what it read before. The caret stands behind
// what went in, which settles where a repeated character went.
struct Insertion {
    int at;
    QString text;
};

Insertion insertionBetween(const QString& before, const QString& after, int caret) {
    const qsizetype shared = std::min(before.size(), after.size());
    qsizetype behind = 0;
    while (behind < shared &&
           before[before.size() - 1 - behind] == after[after.size() - 1 - behind]) {
        ++behind;
    }
    behind = std::min(behind, std::max<qsizetype>(0, after.size() - caret));
    qsizetype front = 0;
    while (front < shared - behind && before[front] == after[front]) {
        ++front;
    }
    return {static_cast<int>(front), after.mid(front, after.size() - front - behind)};
}

// Every way text enters a line edit ends in one check of the whole new text: the validator.
class RuleValidator : public QValidator {
public:
    RuleValidator(QLineEdit* box, KeyRule rule)
        : QValidator(box), box_(box), rule_(std::move(rule)), shown_(box->text()) {
        connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { shown_ = text; });
    }

    State validate(QString& input, int& pos) const override {
        // An edit by the user leaves something to undo; setText clears the history, so the
        // program's own text is taken as it is.
        if (!box_->isUndoAvailable() || input == shown_) {
            return Acceptable;
        }
        const Insertion in = insertionBetween(shown_, input, pos);
        if (in.text.isEmpty()) {
            return Acceptable;
        }
        QString kept = input;
        kept.remove(in.at, in.text.size());
        const QString passed = passing(rule_, in.text, kept, in.at);
        if (passed.isEmpty()) {
            return Invalid;
        }
        if (passed != in.text) {
            kept.insert(in.at, passed);
            input = kept;
            pos = in.at + static_cast<int>(passed.size());
        }
        return Acceptable;
    }

private:
    QLineEdit* box_;
    KeyRule rule_;
    // The box's text before the edit being validated.
    QString shown_;
};

// Tells the window of a typed key the rule refuses, and keeps the key from the box.
class RefusedKeyFilter : public QObject {
public:
    RefusedKeyFilter(QLineEdit* box, KeyRule rule, RefusedKey refused)
        : QObject(box), box_(box), rule_(std::move(rule)), refused_(std::move(refused)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || box_->isReadOnly()) {
            return QObject::eventFilter(watched, event);
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!typesText(*key)) {
            return false;
        }
        QString kept = box_->text();
        int caret = box_->cursorPosition();
        if (box_->hasSelectedText()) {
            caret = box_->selectionStart();
            kept.remove(caret, box_->selectedText().size());
        }
        for (const QChar c : key->text()) {
            if (c.unicode() < 32) {
                continue;
            }
            if (!rule_(c, kept, caret)) {
                refused_(c);
                return true;
            }
            kept.insert(caret++, c);
        }
        return false;
    }

private:
    QLineEdit* box_;
    KeyRule rule_;
    RefusedKey refused_;
};

}  // namespace

bool typesText(const QKeyEvent& key) {
    const QString text = key.text();
    if (text.isEmpty()) {
        return false;
    }
    const QChar c = text.front();
    if (c.category() == QChar::Other_Format) {
        return true;
    }
    const Qt::KeyboardModifiers held = key.modifiers();
    if (held == Qt::ControlModifier || held == (Qt::ShiftModifier | Qt::ControlModifier)) {
        return false;
    }
    return c.isPrint() || c.category() == QChar::Other_PrivateUse ||
           (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

void setKeyRule(QLineEdit* box, KeyRule rule, RefusedKey refused) {
    if (refused) {
        box->installEventFilter(new RefusedKeyFilter(box, rule, std::move(refused)));
    }
    box->setValidator(new RuleValidator(box, std::move(rule)));
    box->setAcceptDrops(false);
}

}  // namespace platform
