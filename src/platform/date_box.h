#pragma once

#include <QDateEdit>

namespace platform {

// A date box that Tab and Shift+Tab leave at once, as they leave every other box; typing and the
// arrow keys move between its day, month and year. Qt's own box keeps Tab for its parts, and a
// blank one (a special value shown) never lets it go.
class DateBox : public QDateEdit {
public:
    using QDateEdit::QDateEdit;

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

}  // namespace platform
