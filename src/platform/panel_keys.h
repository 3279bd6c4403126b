#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractButton;

namespace platform {

// The keys of a panel that opens over its window's controls with buttons of its own (a
// chooser, a tick list, a message): Esc is its 取消; while it is open, Tab and Shift+Tab go
// round its own controls in the window's reading order only, and nothing it covers takes the
// focus, by a click, a mnemonic or the window's code. Opening it puts the focus on its first
// control unless one of its own has it; closing it gives the focus back to the control that had it
// before. The keys live as long as the panel.
class PanelKeys : public QObject {
public:
    // Esc presses `cancel` while it is shown and available.
    PanelKeys(QWidget* panel, QAbstractButton* cancel);
    // Esc runs `cancel`.
    PanelKeys(QWidget* panel, std::function<void()> cancel);
    ~PanelKeys() override;

    // A control of the window outside the panel that acts for it while it is open (the
    // window's own button that reads 取消 meanwhile).
    void addOwn(QWidget* control);
    // The panel counts as open while `open` holds, besides being shown in its window.
    void setOpenWhile(std::function<bool()> open) { openWhile_ = std::move(open); }

    bool isOpen() const;
    // Where Tab goes from `from`, forwards or back, among the panel's controls.
    QWidget* nextStop(QWidget* from, bool forward) const;
    bool owns(const QWidget* w) const;
    bool covers(const QWidget* w) const;
    QWidget* panel() const { return panel_; }
    // The window the panel concerns: its child window in the main window's area, else its own
    // window. Every other window keeps its keys.
    QWidget* window() const;
    void cancel() const { cancel_(); }
    // Counts up at every opening: the panel opened last is the one on top.
    quint64 openedAt() const { return openedAt_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void opened();
    void closing();

    QWidget* panel_;
    std::function<void()> cancel_;
    std::function<bool()> openWhile_;
    QList<QPointer<QWidget>> own_;
    QPointer<QWidget> opener_;
    bool open_ = false;
    quint64 openedAt_ = 0;
};

}  // namespace platform
