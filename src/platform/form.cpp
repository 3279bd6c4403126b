#include "platform/form.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <algorithm>
#include <map>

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

}  // namespace

void setMdiHost(QMdiArea* area) {
    host = area;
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
}

void Form::ShowModal() {
    Load();
    if (closed_) {
        return;
    }
    QPointer<Form> self(this);
    setWindowModality(Qt::ApplicationModal);
    show();
    ZOrder();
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
    if (subWindow_ == nullptr) {
        deleteLater();
    }
}

void Form::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (loaded_) {
        Form_Resize();
    }
}

void Form::FixBorder() {
    setFixedSize(size());
    if (subWindow_ != nullptr) {
        subWindow_->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        // The frame fits the window; its own size hint would follow the layout's wishes.
        subWindow_->setFixedSize(size().grownBy(subWindow_->contentsMargins()));
        // Never maximised, not even when the area maximises it for following a maximised
        // window: its controls would sit in a corner of the area.
        connect(subWindow_, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates, Qt::WindowStates now) {
                    if (now.testFlag(Qt::WindowMaximized)) {
                        subWindow_->showNormal();
                    }
                });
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
