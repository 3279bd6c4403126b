#pragma once

#include <QPointer>
#include <QString>
#include <initializer_list>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QWidget;

// The common controls of a window, built the one way every window wants them: named as the
// window names them, placed in twips, and a visible caption that is also the accessible name.
// A control with a caption is given no accessible name of its own: assistive tools then read
// the caption, whatever it changes to. Only a control without a caption of words (a picture,
// "…", an arrow) is named, by what it does; a grid, list or tree is named by what it holds,
// its label or its frame's title where it has one.
namespace platform {

constexpr int kTextBoxHeight = 330;
constexpr int kCheckBoxHeight = 300;

QLabel* newLabel(QWidget* parent, const QString& caption, int left, int top, int width, int height,
                 const QString& name = {});
QLineEdit* newTextBox(QWidget* parent, const QString& name, int left, int top, int width,
                      int height = kTextBoxHeight);
// Enter on a focused button clicks it.
QPushButton* newButton(QWidget* parent, const QString& name, const QString& caption, int left,
                       int top, int width, int height);
QCheckBox* newCheckBox(QWidget* parent, const QString& name, const QString& caption, int left,
                       int top, int width, int height = kCheckBoxHeight);
// A frame with a caption; its children are placed inside it. The frame is announced by its own
// caption as it shows ("&&" read as '&', a mnemonic's '&' left out): left to themselves,
// assistive tools name a frame inside another frame by the outer frame's title. No window
// changes a frame's caption once it is made.
QGroupBox* newFrame(QWidget* parent, const QString& name, const QString& caption);
// A box of several lines of plain text. Tab moves on to the next control, as from every other
// box: a tab character is nothing a window stores.
QPlainTextEdit* newTextArea(QWidget* parent, const QString& name);
// While the box is read-only it shows the window's colour, so that it does not look editable.
void shadeWhenReadOnly(QLineEdit* box);
// The label before a text box is the box's name for the keyboard (its buddy) and for
// assistive tools.
void labelFor(QLabel* label, QWidget* control);
// A caption for a control that a layout places: it names the control as labelFor does.
QLabel* labelled(QWidget* parent, const QString& caption, QWidget* control);
// A caption and its control side by side in a grid: the caption at the cell, the control in
// the next `span` columns.
void putLabelled(QGridLayout* grid, QWidget* parent, int row, int col, const QString& caption,
                 QWidget* control, int span = 1);
// A status bar of text panels named "Panels(1)", "Panels(2)", …; the panel numbered
// `spring` takes the room the others leave; with spring 0 they share it.
QStatusBar* newStatusBar(QWidget* parent, const QString& name, const QStringList& panels,
                         int spring);
// A panel of a status bar made by newStatusBar, by its number.
QLabel* statusPanel(QStatusBar* bar, int number);

// What a clock panel of a status bar shows: the date ("yyyy-MM-dd") or the time ("HH:mm").
enum class ClockPanel { Date, Time };
// Shows the console's clock in a panel and keeps it current: the panel updates itself when
// the minute turns, and at least once a minute.
void showClock(QStatusBar* bar, int number, ClockPanel kind);

// After a delete that leaves the editor empty (every delete that asks nothing), nothing is
// shown until the user picks the next record from `list`: the list marks no item, so Enter or
// Space there picks nothing, and only a click or a key that moves onto an item picks one; the
// buttons that act on a shown record are disabled (the window enables them when it shows one),
// so a double click or a held Enter on 删除 deletes no second record. The list takes the focus
// first, lest it pass on to the control after 删除; it takes it as from the mouse, so that a
// list view does not make an item current on its own.
void awaitPick(QWidget* list, std::initializer_list<QWidget*> buttons);

// After any delete, also one whose question named its record and after which the window shows
// the next one: the focus leaves the delete button for the list or tree the record was deleted
// from, where Enter deletes nothing, so that no key pressed afterwards (a held or repeated
// Enter) starts another delete.
void afterDelete(QWidget* list);

// After a window read its lists again because the record it showed is gone: when that left
// no shown and enabled control of the window with the focus (the frame that held it was
// closed with the record), `records`, the window's list of those records, takes it as
// afterDelete leaves it, if it is enabled; a list on a tab page that is not showing brings its
// page to the front. A focus still on a shown and enabled control of the window stays; one in
// another child window of the main window does not count.
void focusAfterRelist(QWidget* records);

// Made in a delete's handler and held to the handler's end: however the handler ends once it
// is made (the delete went through, was refused, or found its record gone and read the lists
// again; also 否, in a handler that makes it before its question), the focus is then on `list`,
// as afterDelete leaves it, and not on 删除 or wherever Qt passed it on when 删除 was disabled.
// Where `list` is then hidden or disabled (the record its rows are filed under is gone, and its
// frame closed with it), the focus goes to `records`, the window's list of those records, when
// that one is shown and enabled. When neither is (the delete closed the window), the focus is
// left where it is.
class ListAfterDelete {
public:
    explicit ListAfterDelete(QWidget* list, QWidget* records = nullptr);
    ~ListAfterDelete();
    ListAfterDelete(const ListAfterDelete&) = delete;
    ListAfterDelete& operator=(const ListAfterDelete&) = delete;

private:
    QPointer<QWidget> list_;
    QPointer<QWidget> records_;
};

class FlexGrid;

// After a move, with the list read again: marks the row whose column holds the moved record's
// identity, the whole row as a click marks it, and returns it. The record is found by its
// identity, never by a position, which a move between equal numbers need not change. A list
// holding no such row (the record gone meanwhile) is left as it is, and 0 returned.
int MarkRowHolding(FlexGrid& grid, int idCol, qint64 id);

}  // namespace platform
