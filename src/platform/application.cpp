#include "platform/application.h"

#include <xcb/xcb.h>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QTranslator>
#include <QWindow>
#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "db/db_error.h"
#include "platform/app_info.h"
#include "platform/interaction.h"
#include "platform/pressed_item.h"

namespace platform {

int failureNumber(const std::exception& e) {
    if (const auto* d = dynamic_cast<const db::DbError*>(&e)) {
        return d->number();
    }
    if (dynamic_cast<const std::out_of_range*>(&e) != nullptr) {
        return 9;
    }
    if (dynamic_cast<const std::invalid_argument*>(&e) != nullptr) {
        return 5;
    }
    return 0;
}

QString failureDescription(const std::exception& e) {
    if (const auto* d = dynamic_cast<const db::DbError*>(&e)) {
        return d->description();
    }
    return QString::fromUtf8(e.what());
}

void showUntrappedFailure(const QString& description) {
    ui::UntrappedFailureBox(description, exeName());
}

void guard(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        showUntrappedFailure(QString::number(failureNumber(e)) + QLatin1Char(' ') +
                             failureDescription(e));
    } catch (...) {
        showUntrappedFailure(QStringLiteral("0 未知错误"));
    }
}

namespace {

// A read-only text box only shows a value: Tab passes it by, a click still lets its text be
// selected and copied. The box inside a drop-down list or a spin box follows its owner.
void followReadOnly(QObject* receiver) {
    auto* box = qobject_cast<QLineEdit*>(receiver);
    if (box == nullptr || qobject_cast<QComboBox*>(box->parentWidget()) != nullptr ||
        qobject_cast<QAbstractSpinBox*>(box->parentWidget()) != nullptr) {
        return;
    }
    const Qt::FocusPolicy policy = box->focusPolicy();
    if (box->isReadOnly()) {
        box->setFocusPolicy(static_cast<Qt::FocusPolicy>(policy & ~Qt::TabFocus));
    } else if ((policy & Qt::ClickFocus) != 0) {
        box->setFocusPolicy(static_cast<Qt::FocusPolicy>(policy | Qt::TabFocus));
    }
}

// X reports the keys down whenever one of the console's windows gets the keyboard, but only to
// a window that asks for it, and Qt's windows do not.
void askForKeysDown(QWindow* window) {
    // Other platforms may also speak X (offscreen, for its GL), but they read no display events.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || x11 == nullptr ||
        !window->isTopLevel()) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window->winId());
    // A mask set replaces the window's whole mask: Qt's is read and kept.
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, id), nullptr);
    if (attributes == nullptr) {
        return;
    }
    const quint32 mask = attributes->your_event_mask | XCB_EVENT_MASK_KEYMAP_STATE;
    std::free(attributes);
    xcb_change_window_attributes(connection, id, XCB_CW_EVENT_MASK, &mask);
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // QApplication takes the C library's locale from the environment; an ODBC driver writes a
    // float's text with the C library, and under a decimal comma "0,1" would read as 0. Qt's
    // own locale does not follow this setting.
    std::setlocale(LC_NUMERIC, "C");
    // Every window, child windows included, shows the console's icon unless it sets its own.
    setWindowIcon(QIcon(QStringLiteral(":/platform/console_icon.png")));
    auto* qtTexts = new QTranslator(this);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (qtTexts->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                      QStringLiteral("_"), folder)) {
        installTranslator(qtTexts);
    } else {
        qWarning("Qt's Chinese translations (qtbase_zh_CN.qm) are missing from %s",
                 qPrintable(folder));
    }
    installNativeEventFilter(this);
}

bool Application::repeats(const KeyState& key, quint64 at) {
    // A press made up by a program may carry no time stamp: then only the key's state tells.
    return key.down || (at != 0 && at == key.releasedAt);
}

std::optional<std::size_t> Application::nativePressOf(const QKeyEvent& press) const {
    if (press.nativeScanCode() == 0) {
        return std::nullopt;
    }
    const auto found = std::find_if(
        nativePresses_.begin(), nativePresses_.end(), [&press](const NativePress& native) {
            return native.code == press.nativeScanCode() && native.at == press.timestamp();
        });
    if (found == nativePresses_.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - nativePresses_.begin());
}

bool Application::repeats(const QKeyEvent& press) const {
    // On X11 the display's own events tell. Qt's flag there outlasts a held key whose release
    // went to another program: it flags the key's next press too.
    if (const auto native = nativePressOf(press)) {
        return nativePresses_[*native].repeats;
    }
    return press.isAutoRepeat() || repeats(keys_.value(press.key()), press.timestamp());
}

bool Application::notePress(const QKeyEvent& press) {
    const bool repeat = repeats(press);
    keys_[press.key()].down = true;
    // Qt delivers X11's presses in the display's order: the ones before this one are done with.
    if (const auto native = nativePressOf(press)) {
        nativePresses_.erase(nativePresses_.begin(),
                             nativePresses_.begin() + static_cast<std::ptrdiff_t>(*native));
    }
    return repeat;
}

bool Application::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit marks an event another client sent; Qt delivers it all the same.
    const auto type = static_cast<quint8>(event->response_type & ~0x80);
    if (type == XCB_KEYMAP_NOTIFY) {
        noteKeysDown(static_cast<const xcb_keymap_notify_event_t*>(message)->keys);
        return false;
    }
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) {
        return false;
    }
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    KeyState& state = nativeKeys_[key->detail];
    if (type == XCB_KEY_RELEASE) {
        state = KeyState{.down = false, .releasedAt = key->time};
        return false;
    }
    nativePresses_.push_back(
        NativePress{.code = key->detail, .at = key->time, .repeats = repeats(state, key->time)});
    state.down = true;
    // A key held while the console is busy piles up presses Qt has yet to deliver; one that
    // falls off here is judged by the events Qt delivers.
    constexpr std::size_t kept = 512;
    if (nativePresses_.size() > kept) {
        nativePresses_.pop_front();
    }
    return false;
}

void Application::noteKeysDown(const quint8 (&keys)[31]) {
    // One bit a key code; the report leaves out codes 0 to 7, which no key has.
    for (quint32 code = 8; code < 256; ++code) {
        const bool down = ((keys[code / 8 - 1] >> (code % 8)) & 1) != 0;
        if (down) {
            nativeKeys_[code].down = true;
        } else if (const auto key = nativeKeys_.find(code); key != nativeKeys_.end()) {
            // Let go while another program had the keyboard: the release went there.
            key->down = false;
        }
    }
}

bool Application::isRepeatedPress(const QKeyEvent& press) {
    const auto* app = qobject_cast<const Application*>(QCoreApplication::instance());
    if (app == nullptr) {
        return press.isAutoRepeat();
    }
    for (const auto& [event, repeat] : app->pressesDelivered_) {
        if (event == &press) {
            return repeat;
        }
    }
    return app->repeats(press);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::ReadOnlyChange) {
        followReadOnly(receiver);
    } else if (type == QEvent::Show && receiver->isWindowType()) {
        askForKeysDown(static_cast<QWindow*>(receiver));
    }
    const bool newPress =
        type == QEvent::KeyPress &&
        std::none_of(pressesDelivered_.begin(), pressesDelivered_.end(),
                     [event](const auto& delivered) { return delivered.first == event; });
    if (newPress) {
        pressesDelivered_.emplace_back(event, notePress(*static_cast<QKeyEvent*>(event)));
    } else if (type == QEvent::KeyRelease) {
        const auto* release = static_cast<QKeyEvent*>(event);
        keys_[release->key()] = KeyState{.down = false, .releasedAt = release->timestamp()};
    }
    // Qt gives the focus on a press before anything else sees it, and the focus may activate a
    // window that reads its lists again: the list under the pointer notes its item first.
    KeepsPressedItem* pressedList =
        type == QEvent::MouseButtonPress ? pressedItemKeeper(receiver) : nullptr;
    const QPointer<QObject> pressedView =
        pressedList != nullptr ? static_cast<QWidget*>(receiver)->parentWidget() : nullptr;
    if (pressedList != nullptr) {
        pressedList->notePress(*static_cast<QMouseEvent*>(event));
    }
    bool handled = false;
    guard([&] { handled = QApplication::notify(receiver, event); });
    if (newPress) {
        pressesDelivered_.pop_back();
    }
    if (pressedList != nullptr && pressedView != nullptr) {
        pressedList->pressDelivered();
    }
    return handled;
}

}  // namespace platform
