#include "platform/form.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <algorithm>
#include <map>
#include <utility>

#include "platform/interaction.h"
#include "platform/twips.h"

namespace platform {

namespace {

QPointer<QMdiArea> host;

std::map<std::type_index, Form*>& registry() {
    static std::map<std::type_index, Form*> forms;
    return forms;
}

// Moves a child window left and up as far as it needs to lie inside the area's visible part;
// on an axis it is too large for, it starts at the part's edge.
void keepInside(QWidget* frame, const QSize& room) {
    const auto fit = [](int at, int size, int space) {
        return std::max(0, std::min(at, space - size));
    };
    frame->move(fit(frame->x(), frame->width(), room.width()),
                fit(frame->y(), frame->height(), room.height()));
}

// How far a view must scroll along one axis to show the span [at, at + size) in [0, room): just
// far enough to show all of it. A span larger than the view moves it only when none of it
// shows, and then fills it.
int scrollFor(int at, int size, int room) {
    if (size > room) {
        if (at < room && at + size > 0) {
            return 0;
        }
        return at >= room ? at : at + size - room;
    }
    if (at < 0) {
        return at;
    }
    return std::max(0, at + size - room);
}

// Keeps the focused control in sight: when Tab, Shift+Tab, a mnemonic or a window's code moves
// the focus within a window onto a control out of sight, the area scrolls just far enough to
// show it. Nothing else moves the area: a click, a window opening or coming to the front, a box
// closing leave the user's own scrolling as it was.
class FocusFollower : public QObject {
public:
    explicit FocusFollower(QMdiArea* area) : QObject(area), area_(area) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
            follow(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)->reason());
        }
        return false;
    }

private:
    void follow(QWidget* now, Qt::FocusReason reason) {
        QWidget* viewport = area_->viewport();
        if (!viewport->isAncestorOf(now)) {
            return;
        }
        QWidget* was = last_;
        last_ = now;
        if (was == nullptr || windowOf(was) != windowOf(now)) {
            return;
        }
        switch (reason) {
            case Qt::TabFocusReason:
            case Qt::BacktabFocusReason:
            case Qt::ShortcutFocusReason:
            case Qt::OtherFocusReason:
                break;
            case Qt::ActiveWindowFocusReason:
                // Back from a box: the window's code moved the focus while the box was open.
                if (was == now) {
                    return;
                }
                break;
            default:
                return;
        }
        const QRect shown(now->mapTo(viewport, QPoint(0, 0)), now->size());
        QScrollBar* across = area_->horizontalScrollBar();
        QScrollBar* down = area_->verticalScrollBar();
        across->setValue(across->value() + scrollFor(shown.x(), shown.width(), viewport->width()));
        down->setValue(down->value() + scrollFor(shown.y(), shown.height(), viewport->height()));
    }

    QMdiArea* area_;
    // The control of the area that had the focus last, wherever the focus went since.
    QPointer<QWidget> last_;
};

QPointer<FocusFollower> follower;

}  // namespace

QWidget* windowOf(const QWidget* w) {
    for (QWidget* p = const_cast<QWidget*>(w); p != nullptr; p = p->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(p) != nullptr || p->isWindow()) {
            return p;
        }
    }
    return nullptr;
}

// A control that Tab stops at. Of a set of radio buttons Tab stops at the checked one only;
// the arrow keys move within the set.
bool isTabStop(const QWidget* w) {
    if (!w->isVisible() || !w->isEnabled() || w->focusProxy() != nullptr ||
        (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) {
        return false;
    }
    const auto* radio = qobject_cast<const QRadioButton*>(w);
    if (radio == nullptr || radio->isChecked()) {
        return true;
    }
    QList<QAbstractButton*> set;
    if (radio->group() != nullptr && radio->group()->exclusive()) {
        set = radio->group()->buttons();
    } else if (radio->autoExclusive() && radio->parentWidget() != nullptr) {
        for (QRadioButton* b :
             radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
            set << b;
        }
    }
    return std::none_of(set.begin(), set.end(),
                        [](const QAbstractButton* b) { return b->isChecked() && b->isVisible(); });
}

namespace {

// The controls in reading order: line by line from the top, each line from the left. A
// control joins a line when its top lies within half the height of the line's first control.
void sortForReading(QList<QWidget*>& controls, const QWidget* window) {
    const auto place = [window](const QWidget* w) {
        return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    };
    std::stable_sort(controls.begin(), controls.end(), [&](const QWidget* a, const QWidget* b) {
        return place(a).top() < place(b).top();
    });
    for (qsizetype start = 0; start < controls.size();) {
        const QRect first = place(controls[start]);
        qsizetype end = start + 1;
        while (end < controls.size()) {
            const QRect next = place(controls[end]);
            if (next.top() - first.top() >= std::min(first.height(), next.height()) / 2) {
                break;
            }
            ++end;
        }
        std::stable_sort(
            controls.begin() + start, controls.begin() + end,
            [&](const QWidget* a, const QWidget* b) { return place(a).left() < place(b).left(); });
        start = end;
    }
}

}  // namespace

// The window's Tab stops in the order Tab takes them: each frame walked whole, the frames in the
// order the focus chain enters them, the controls read in each frame in reading order.
QList<QWidget*> tabStopsOf(QWidget* window) {
    QList<QWidget*> stops;
    for (QWidget* w = window->nextInFocusChain(); w != nullptr && w != window;
         w = w->nextInFocusChain()) {
        if (window->isAncestorOf(w) && isTabStop(w) && !stops.contains(w)) {
            stops << w;
        }
    }
    // The frames around each stop, from the window in to the one it is read in.
    QHash<const QWidget*, QList<const QWidget*>> around;
    for (const QWidget* w : stops) {
        QList<const QWidget*> frames{window};
        for (const QWidget* f = frameOf(w, window); f != window; f = frameOf(f, window)) {
            frames.insert(1, f);
        }
        around.insert(w, frames);
    }
    // Within a frame, its own controls keep the places the chain gives them, in reading order;
    // a frame inside it comes whole where the chain first enters it.
    QList<QWidget*> out;
    const auto walk = [&](const auto& self, const QList<QWidget*>& in, qsizetype depth) -> void {
        QList<QWidget*> own;
        QList<const QWidget*> places;
        QHash<const QWidget*, QList<QWidget*>> inner;
        for (QWidget* w : in) {
            const QList<const QWidget*>& frames = around[w];
            const QWidget* place = depth + 1 < frames.size() ? frames[depth + 1] : nullptr;
            if (place == nullptr) {
                own << w;
                places << nullptr;
            } else {
                if (!inner.contains(place)) {
                    places << place;
                }
                inner[place] << w;
            }
        }
        sortForReading(own, window);
        qsizetype next = 0;
        for (const QWidget* place : places) {
            if (place == nullptr) {
                out << own[next++];
            } else {
                self(self, inner[place], depth + 1);
            }
        }
    };
    walk(walk, stops, 0);
    return out;
}

// The frame a control is read in: its nearest titled or bordered box, tab page, or the window.
const QWidget* frameOf(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p != nullptr && p != window; p = p->parentWidget()) {
        const auto* box = qobject_cast<const QFrame*>(p);
        const QWidget* up = p->parentWidget();
        if (qobject_cast<const QGroupBox*>(p) != nullptr ||
            (box != nullptr && box->frameShape() != QFrame::NoFrame &&
             qobject_cast<const QAbstractScrollArea*>(p) == nullptr) ||
            (up != nullptr && qobject_cast<const QTabWidget*>(up->parentWidget()) != nullptr)) {
            return p;
        }
    }
    return window;
}

void setMdiHost(QMdiArea* area) {
    host = area;
    delete follower.data();
    if (area != nullptr) {
        follower = new FocusFollower(area);
        // A window shown maximised stays so behind the window opened after it, and that one
        // keeps its own size: the area would restore the first and maximise the second.
        area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    }
}
QMdiArea* mdiHost() {
    return host.data();
}

Form::Form(Kind kind) : QWidget(nullptr), kind_(kind) {
    setAttribute(Qt::WA_DeleteOnClose, false);
}

Form::~Form() {
    forms::forget(this);
}

void Form::Load() {
    if (loaded_) {
        return;
    }
    loaded_ = true;
    attachToHost();
    Form_Load();
}

void Form::attachToHost() {
    if (kind_ == Kind::MdiChild && subWindow_ == nullptr && host) {
        subWindow_ = host->addSubWindow(this);
        subWindow_->setAttribute(Qt::WA_DeleteOnClose);
        subWindow_->setWindowIcon(windowIcon());
        // The frame is no stop of Tab: it shows no focus, and passing through it would leave
        // the window's first control to Shift+Tab alone. A click still activates it.
        subWindow_->setFocusPolicy(Qt::ClickFocus);
        applySizing();
    }
}

QWidget* Form::frame() const {
    return subWindow_ != nullptr ? static_cast<QWidget*>(subWindow_) : const_cast<Form*>(this);
}

void Form::Show() {
    Load();
    if (closed_) {
        return;
    }
    frame()->show();
    show();
    // Wherever the window or the area's cascade put it, its close box stays in reach.
    if (subWindow_ != nullptr && host && !subWindow_->isMaximized()) {
        keepInside(subWindow_, host->viewport()->size());
    }
    ZOrder();
    focusFirstStop();
}

void Form::focusFirstStop() {
    // A window opens with the focus on a control that takes input: its own choice, or else its
    // first control in Tab order, never a box that only shows a value.
    QWidget* focus = focusWidget();
    if (focus != nullptr && isAncestorOf(focus) && isTabStop(focus)) {
        return;
    }
    const QList<QWidget*> stops = tabStopsOf(this);
    if (!stops.isEmpty()) {
        stops.first()->setFocus(Qt::TabFocusReason);
    }
}

bool Form::focusNextPrevChild(bool next) {
    // Tab follows reading order within each frame, wherever the controls were created or have
    // moved to since (a button that floats over a grid's cell).
    const QList<QWidget*> stops = tabStopsOf(this);
    const qsizetype at = stops.indexOf(QApplication::focusWidget());
    if (at < 0) {
        return QWidget::focusNextPrevChild(next);
    }
    stops[(at + (next ? 1 : stops.size() - 1)) % stops.size()]->setFocus(
        next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void Form::ShowModal() {
    Load();
    if (closed_) {
        return;
    }
    const ui::ModalUp up(this);
    if (up.late()) {
        Unload();
        return;
    }
    QPointer<Form> self(this);
    setWindowModality(Qt::ApplicationModal);
    show();
    ZOrder();
    focusFirstStop();
    QEventLoop loop;
    connect(this, &Form::unloaded, &loop, &QEventLoop::quit);
    auto hidden = connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (isVisible()) {
        loop.exec(QEventLoop::DialogExec);
    }
    if (self) {
        disconnect(hidden);
        setWindowModality(Qt::NonModal);
    }
}

void Form::Hide() {
    frame()->hide();
}

void Form::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (windowModality() != Qt::NonModal) {
        emit unloaded();
    }
}

bool Form::Unload() {
    if (closed_) {
        return true;
    }
    if (subWindow_ != nullptr) {
        subWindow_->close();
    } else {
        close();
    }
    return closed_;
}

void Form::closeEvent(QCloseEvent* event) {
    if (closed_) {
        event->accept();
        return;
    }
    if (unloading_ || !Form_QueryUnload()) {
        event->ignore();
        return;
    }
    unloading_ = true;
    Form_Unload();
    unloading_ = false;
    closed_ = true;
    forms::forget(this);
    event->accept();
    emit unloaded();
    // The frame goes at once, as its own close deletes it. The window and its controls stay,
    // hidden, while a box is up: the handler that showed it goes on with them when it returns.
    if (QMdiSubWindow* frame = std::exchange(subWindow_, nullptr)) {
        frame->setWidget(nullptr);
        frame->close();
    }
    ui::deleteClosedWindow(this);
}

void Form::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (loaded_) {
        Form_Resize();
    }
}

void Form::FixBorder() {
    setFixedSize(size());
    setSizing(Sizing::Fixed);
    if (subWindow_ != nullptr) {
        // The frame fits the window; its own size hint would follow the layout's wishes.
        subWindow_->setFixedSize(size().grownBy(subWindow_->contentsMargins()));
    }
}

void Form::setSizing(Sizing sizing) {
    sizing_ = sizing;
    applySizing();
}

void Form::applySizing() {
    if (subWindow_ == nullptr) {
        return;
    }
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (sizing_ != Sizing::Maximised) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    // A window whose controls keep their places would show them in a corner of the area when
    // maximised: none offers the maximise button.
    if (sizing_ == Sizing::Sizable) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    subWindow_->setWindowFlags(flags);
    if (sizing_ == Sizing::Maximised) {
        subWindow_->setWindowState(Qt::WindowMaximized);
    }
}

void Form::ZOrder() {
    QWidget* f = frame();
    f->raise();
    f->activateWindow();
    if (subWindow_ != nullptr && host) {
        host->setActiveSubWindow(subWindow_);
    }
}

int Form::Left() const {
    return pixelsToTwips(frame()->x());
}
int Form::Top() const {
    return pixelsToTwips(frame()->y());
}
int Form::Width() const {
    return pixelsToTwips(frame()->width());
}
int Form::Height() const {
    return pixelsToTwips(frame()->height());
}

void Form::Move(int left, int top) {
    frame()->move(twipsToPixels(left), twipsToPixels(top));
}

void Form::Move(int left, int top, int width, int height) {
    frame()->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                         twipsToPixels(height));
}

int Form::ScaleWidth() const {
    return pixelsToTwips(width());
}
int Form::ScaleHeight() const {
    return pixelsToTwips(height());
}

namespace forms {

Form* find(std::type_index type) {
    const auto it = registry().find(type);
    return it == registry().end() ? nullptr : it->second;
}

void remember(std::type_index type, Form* form) {
    registry()[type] = form;
}

void forget(Form* form) {
    for (auto it = registry().begin(); it != registry().end(); ++it) {
        if (it->second == form) {
            registry().erase(it);
            return;
        }
    }
}

QList<Form*> all() {
    QList<Form*> out;
    for (const auto& [type, form] : registry()) {
        out << form;
    }
    return out;
}

}  // namespace forms

}  // namespace platform
