#include "platform/key_rules.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

namespace platform {

namespace {

class KeyRuleFilter : public QObject {
public:
    KeyRuleFilter(QLineEdit* box, KeyRule rule) : QObject(box), box_(box), rule_(std::move(rule)) {}

    // The characters of the text that pass, typed one after another where the caret stands.
    QString passing(const QString& text) const {
        QString kept = box_->text();
        int caret = box_->cursorPosition();
        if (box_->hasSelectedText()) {
            caret = box_->selectionStart();
            kept.remove(caret, box_->selectedText().size());
        }
        QString out;
        for (const QChar c : text) {
            if (c.unicode() < 32 || !rule_(c, kept, caret)) {
                continue;
            }
            kept.insert(caret++, c);
            out += c;
        }
        return out;
    }

    void paste(QClipboard::Mode mode) {
        if (box_->isReadOnly()) {
            return;
        }
        const QString text = passing(QApplication::clipboard()->text(mode));
        if (!text.isEmpty()) {
            box_->insert(text);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
                return keyPress(static_cast<QKeyEvent*>(event));
            case QEvent::InputMethod: {
                auto* composed = static_cast<QInputMethodEvent*>(event);
                const QString commit = composed->commitString();
                if (commit.isEmpty() || passing(commit) == commit) {
                    return false;
                }
                if (!box_->isReadOnly()) {
                    box_->insert(passing(commit));
                }
                return true;
            }
            case QEvent::MouseButtonRelease:
                if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
                    QApplication::clipboard()->supportsSelection()) {
                    paste(QClipboard::Selection);
                    return true;
                }
                return false;
            case QEvent::ContextMenu:
                contextMenu(static_cast<QContextMenuEvent*>(event));
                return true;
            default:
                return QObject::eventFilter(watched, event);
        }
    }

private:
    bool keyPress(QKeyEvent* key) {
        if (key->matches(QKeySequence::Paste)) {
            paste(QClipboard::Clipboard);
            return true;
        }
        const QString text = key->text();
        if (text.isEmpty() || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Tab ||
            key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Escape ||
            (key->modifiers() & Qt::ControlModifier) != 0) {
            return false;
        }
        QString printable;
        for (const QChar c : text) {
            if (c.unicode() >= 32) {
                printable += c;
            }
        }
        return !printable.isEmpty() && passing(printable) != printable;
    }

    void contextMenu(QContextMenuEvent* event) {
        QPointer<QMenu> menu = box_->createStandardContextMenu();
        for (QAction* a : menu->actions()) {
            if (a->objectName() == QLatin1String("edit-paste")) {
                disconnect(a, nullptr, nullptr, nullptr);
                connect(a, &QAction::triggered, this, [this] { paste(QClipboard::Clipboard); });
            }
        }
        menu->exec(event->globalPos());
        delete menu;
    }

    QLineEdit* box_;
    KeyRule rule_;
};

}  // namespace

void setKeyRule(QLineEdit* box, KeyRule rule) {
    box->installEventFilter(new KeyRuleFilter(box, std::move(rule)));
    box->setAcceptDrops(false);
}

}  // namespace platform
