#include "platform/application.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QIcon>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QTranslator>
#include <clocale>
#include <exception>
#include <stdexcept>

#include "db/db_error.h"
#include "platform/app_info.h"
#include "platform/interaction.h"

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
}

bool Application::notify(QObject* receiver, QEvent* event) {
    if (event->type() == QEvent::ReadOnlyChange) {
        followReadOnly(receiver);
    }
    bool handled = false;
    guard([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

}  // namespace platform
