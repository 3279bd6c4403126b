#include "platform/panel_keys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

#include "platform/form.h"

namespace platform {

namespace {

// A child window is the one the user works in while it is its area's current one; a window
// of its own is, whenever a key or the focus reaches it.
bool isActive(const QWidget* window) {
    const auto* child = qobject_cast<const QMdiSubWindow*>(window);
    return child == nullptr ||
           (child->mdiArea() != nullptr && child->mdiArea()->currentSubWindow() == child);
}

// The form whose Tab order the panel's controls follow.
QWidget* formOf(QWidget* w) {
    for (QWidget* p = w; p != nullptr; p = p->parentWidget()) {
        if (qobject_cast<Form*>(p) != nullptr) {
            return p;
        }
    }
    return w->window();
}

// Where a control lies on the screen.
QRect screenArea(const QWidget* w) {
    return {w->mapToGlobal(QPoint(0, 0)), w->size()};
}

// Watches the whole application for the keys and focus changes that reach a window while one
// of its panels is open; the panel opened last in that window is the one they concern.
class Keeper : public QObject {
public:
    static Keeper& instance() {
        if (the() == nullptr) {
            the() = new Keeper();
        }
        return *the();
    }
    // The keeper when there is one: it goes with the application.
    static QPointer<Keeper>& the() {
        static QPointer<Keeper> keeper;
        return keeper;
    }

    void add(PanelKeys* keys) { all_ << keys; }
    void remove(PanelKeys* keys) { all_.removeOne(keys); }
    quint64 nextOpening() { return ++openings_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::Shortcut) {
            return false;
        }
        auto* w = qobject_cast<QWidget*>(watched);
        const PanelKeys* top = w != nullptr ? topIn(windowOf(w)) : nullptr;
        if (top == nullptr) {
            return false;
        }
        if (event->type() == QEvent::Shortcut) {
            // A mnemonic presses nothing the panel covers.
            return top->covers(w);
        }
        return keyPress(*top, w, *static_cast<QKeyEvent*>(event));
    }

private:
    Keeper() : QObject(qApp) {
        qApp->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget* old, QWidget* now) { focusChanged(old, now); });
    }

    const PanelKeys* topIn(const QWidget* window) const {
        const PanelKeys* top = nullptr;
        for (const PanelKeys* keys : all_) {
            if (keys->window() == window && keys->isOpen() &&
                (top == nullptr || keys->openedAt() > top->openedAt())) {
                top = keys;
            }
        }
        return top;
    }

    // An item's editor lies inside its view.
    static bool editingItem(const QWidget* w) {
        for (const QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget()) {
            if (qobject_cast<const QAbstractItemView*>(p) != nullptr) {
                return true;
            }
        }
        return false;
    }

    static bool keyPress(const PanelKeys& top, QWidget* w, const QKeyEvent& key) {
        if ((key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) {
            return false;
        }
        switch (key.key()) {
            case Qt::Key_Escape:
                // An item's label being edited takes its own Esc.
                if (editingItem(w)) {
                    return false;
                }
                top.cancel();
                return true;
            case Qt::Key_Tab:
            case Qt::Key_Backtab: {
                const bool forward = key.key() == Qt::Key_Tab;
                QWidget* from =
                    QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : w;
                if (QWidget* to = top.nextStop(from, forward)) {
                    to->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                }
                return true;
            }
            default:
                return false;
        }
    }

    void focusChanged(QWidget* old, QWidget* now) {
        if (now == nullptr || refocusing_) {
            return;
        }
        // Only ever within the window that takes the focus: moving it into another window
        // would activate that one.
        const PanelKeys* top = topIn(windowOf(now));
        if (top == nullptr || !top->covers(now)) {
            return;
        }
        QWidget* back =
            old != nullptr && top->owns(old) && old->isVisible() ? old : top->nextStop(now, true);
        if (back != nullptr) {
            refocusing_ = true;
            back->setFocus(Qt::OtherFocusReason);
            refocusing_ = false;
        }
    }

    QList<PanelKeys*> all_;
    quint64 openings_ = 0;
    bool refocusing_ = false;
};

}  // namespace

PanelKeys::PanelKeys(QWidget* panel, QAbstractButton* cancel)
    : PanelKeys(panel, [cancel = QPointer<QAbstractButton>(cancel)] {
          if (cancel != nullptr && cancel->isVisible() && cancel->isEnabled()) {
              cancel->click();
          }
      }) {}

PanelKeys::PanelKeys(QWidget* panel, std::function<void()> cancel)
    : QObject(panel), panel_(panel), cancel_(std::move(cancel)) {
    Keeper::instance().add(this);
    panel->installEventFilter(this);
}

PanelKeys::~PanelKeys() {
    if (Keeper::the() != nullptr) {
        Keeper::the()->remove(this);
    }
}

void PanelKeys::addOwn(QWidget* control) {
    own_ << control;
}

bool PanelKeys::isOpen() const {
    // Inside a drop-down the control is no panel of its window.
    return panel_->isVisible() && panel_->window()->windowType() != Qt::Popup &&
           (!openWhile_ || openWhile_());
}

bool PanelKeys::owns(const QWidget* w) const {
    if (w == panel_ || panel_->isAncestorOf(w)) {
        return true;
    }
    return std::any_of(own_.begin(), own_.end(), [w](const QPointer<QWidget>& c) {
        return c != nullptr && (c == w || c->isAncestorOf(w));
    });
}

QWidget* PanelKeys::window() const {
    return windowOf(panel_);
}

bool PanelKeys::covers(const QWidget* w) const {
    return windowOf(w) == window() && !owns(w) && !w->isAncestorOf(panel_) &&
           screenArea(w).intersects(screenArea(panel_));
}

QWidget* PanelKeys::nextStop(QWidget* from, bool forward) const {
    QList<QWidget*> stops = tabStopsOf(formOf(panel_));
    stops.removeIf([this](const QWidget* w) { return !owns(w); });
    if (stops.isEmpty()) {
        return nullptr;
    }
    const qsizetype at = stops.indexOf(from);
    if (at < 0) {
        return forward ? stops.first() : stops.last();
    }
    return stops[(at + (forward ? 1 : stops.size() - 1)) % stops.size()];
}

void PanelKeys::opened() {
    // The focus the window keeps, whether or not it is the active window yet.
    QWidget* focus = window()->focusWidget();
    // Shown again with its window, the panel is still the one it was.
    if (!open_) {
        open_ = true;
        openedAt_ = Keeper::instance().nextOpening();
        opener_ = focus != nullptr && owns(focus) ? nullptr : focus;
    }
    // A window in the back keeps its place: coming to the front, the keeper puts its focus in
    // the panel.
    if ((focus != nullptr && owns(focus)) || !isActive(window())) {
        return;
    }
    if (QWidget* first = nextStop(nullptr, true)) {
        first->setFocus(Qt::OtherFocusReason);
    }
}

void PanelKeys::closing() {
    // Hidden with its window (another window maximized over it, the window closed), the panel
    // stays open.
    if (!panel_->isHidden()) {
        return;
    }
    open_ = false;
    QWidget* focus = window()->focusWidget();
    // Closed while another window is in front, it moves no focus: that would bring its window
    // forward again.
    if (opener_ != nullptr && isActive(window()) && opener_->isVisible() && opener_->isEnabled() &&
        focus != nullptr && owns(focus)) {
        opener_->setFocus(Qt::OtherFocusReason);
    }
    opener_ = nullptr;
}

bool PanelKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched == panel_ && panel_->window()->windowType() != Qt::Popup) {
        if (event->type() == QEvent::Show && isOpen()) {
            opened();
        } else if (event->type() == QEvent::Hide) {
            closing();
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace platform
