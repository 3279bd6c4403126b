#include "platform/controls.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>

#include "platform/clock.h"
#include "platform/flex_grid.h"
#include "platform/form.h"
#include "platform/list_box.h"
#include "platform/number.h"
#include "platform/placement.h"
#include "platform/tree_view.h"

namespace platform {

namespace {

// A caption as it shows: a mnemonic's '&' left out, "&&" shown as '&'.
QString shownCaption(const QString& caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && ++i == caption.size()) {
            break;
        }
        shown += caption[i];
    }
    return shown;
}

}  // namespace

QLabel* newLabel(QWidget* parent, const QString& caption, int left, int top, int width, int height,
                 const QString& name) {
    auto* l = new QLabel(caption, parent);
    if (!name.isEmpty()) {
        l->setObjectName(name);
    }
    place(l, left, top, width, height);
    return l;
}

QLineEdit* newTextBox(QWidget* parent, const QString& name, int left, int top, int width,
                      int height) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    place(e, left, top, width, height);
    return e;
}

QPushButton* newButton(QWidget* parent, const QString& name, const QString& caption, int left,
                       int top, int width, int height) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(true);
    place(b, left, top, width, height);
    return b;
}

QCheckBox* newCheckBox(QWidget* parent, const QString& name, const QString& caption, int left,
                       int top, int width, int height) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    place(c, left, top, width, height);
    return c;
}

QGroupBox* newFrame(QWidget* parent, const QString& name, const QString& caption) {
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(name);
    f->setAccessibleName(shownCaption(caption));
    return f;
}

QPlainTextEdit* newTextArea(QWidget* parent, const QString& name) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setTabChangesFocus(true);
    return box;
}

void shadeWhenReadOnly(QLineEdit* box) {
    box->setStyleSheet(QStringLiteral("QLineEdit:read-only { background: palette(window); }"));
}

void labelFor(QLabel* label, QWidget* control) {
    label->setBuddy(control);
    control->setAccessibleName(label->text());
}

QLabel* labelled(QWidget* parent, const QString& caption, QWidget* control) {
    auto* label = new QLabel(caption, parent);
    labelFor(label, control);
    return label;
}

void putLabelled(QGridLayout* grid, QWidget* parent, int row, int col, const QString& caption,
                 QWidget* control, int span) {
    grid->addWidget(labelled(parent, caption, control), row, col);
    grid->addWidget(control, row, col + 1, 1, span);
}

QStatusBar* newStatusBar(QWidget* parent, const QString& name, const QStringList& panels,
                         int spring) {
    auto* bar = new QStatusBar(parent);
    bar->setObjectName(name);
    bar->setSizeGripEnabled(false);
    for (int i = 0; i < panels.size(); ++i) {
        auto* p = new QLabel(panels[i], bar);
        p->setObjectName(QStringLiteral("Panels(%1)").arg(i + 1));
        bar->addWidget(p, spring <= 0 || i + 1 == spring ? 1 : 0);
    }
    return bar;
}

QLabel* statusPanel(QStatusBar* bar, int number) {
    return bar->findChild<QLabel*>(QStringLiteral("Panels(%1)").arg(number));
}

void showClock(QStatusBar* bar, int number, ClockPanel kind) {
    QLabel* panel = statusPanel(bar, number);
    const QString format =
        kind == ClockPanel::Date ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("HH:mm");
    auto* timer = new QTimer(panel);
    timer->setTimerType(Qt::PreciseTimer);
    const auto tick = [panel, timer, format] {
        const QDateTime time = now();
        panel->setText(time.toString(format));
        // Woken when the clock's minute turns; a clock held still (as in tests) is read
        // again after a second at the soonest, never in a busy loop.
        const int intoMinute = time.time().second() * 1000 + time.time().msec();
        timer->start(std::max(60000 - intoMinute, 1000));
    };
    QObject::connect(timer, &QTimer::timeout, panel, tick);
    tick();
}

void awaitPick(QWidget* list, std::initializer_list<QWidget*> buttons) {
    if (auto* grid = qobject_cast<FlexGrid*>(list)) {
        grid->awaitUserPick();
    } else if (auto* tree = qobject_cast<TreeView*>(list)) {
        tree->awaitUserPick();
    } else if (auto* box = qobject_cast<ListBox*>(list)) {
        box->awaitUserPick();
    } else if (auto* view = qobject_cast<QAbstractItemView*>(list);
               view != nullptr && view->selectionModel() != nullptr) {
        view->selectionModel()->clear();
    }
    afterDelete(list);
    for (QWidget* b : buttons) {
        b->setEnabled(false);
    }
}

void afterDelete(QWidget* list) {
    // As from the mouse, so that a list view does not make an item current on its own.
    list->setFocus(Qt::MouseFocusReason);
}

void focusAfterRelist(QWidget* records) {
    // The focus the main window keeps for when it is active again, a box just gone; it counts
    // only in the window that read its lists, not in another child window beside it.
    const QWidget* focus = records->window()->focusWidget();
    if (focus != nullptr && windowOf(focus) == windowOf(records) && focus->isVisible() &&
        focus->isEnabled()) {
        return;
    }
    // The list on a tab page that is not showing brings its page to the front: the keys that
    // follow must not go to a control the user cannot see.
    for (QWidget* page = records; page != nullptr && !page->isWindow();
         page = page->parentWidget()) {
        QWidget* stack = page->parentWidget();
        if (auto* tabs =
                qobject_cast<QTabWidget*>(stack != nullptr ? stack->parentWidget() : nullptr);
            tabs != nullptr && tabs->indexOf(page) >= 0) {
            tabs->setCurrentWidget(page);
        }
    }
    if (records->isVisible() && records->isEnabled()) {
        afterDelete(records);
    }
}

ListAfterDelete::ListAfterDelete(QWidget* list, QWidget* records)
    : list_(list), records_(records) {}

ListAfterDelete::~ListAfterDelete() {
    for (QWidget* list : {list_.data(), records_.data()}) {
        // A disabled widget takes no focus: Qt ignores setFocus on it.
        if (list != nullptr && list->isVisible() && list->isEnabled()) {
            afterDelete(list);
            return;
        }
    }
}

int MarkRowHolding(FlexGrid& grid, int idCol, qint64 id) {
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (IntegerOf(grid.TextMatrix(r, idCol)) == id) {
            grid.markShown(r);
            grid.setCol(0);
            grid.setColSel(grid.Cols() - 1);
            return r;
        }
    }
    return 0;
}

}  // namespace platform
