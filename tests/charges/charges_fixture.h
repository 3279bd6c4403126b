#pragma once

#include <QApplication>
#include <QTest>

#include "fixture_db.h"
#include "platform/flex_grid.h"
#include "platform/form.h"
#include "shell/main_window.h"
#include "window_test.h"

// What the charge-window tests share.
namespace charges {

using testsupport::openFromMenu;

using testsupport::table;

// The grid's data rows, cells from..to joined by "|".
inline QStringList gridRows(const platform::FlexGrid* grid, int from, int to) {
    QStringList out;
    for (int r = 1; r < grid->Rows(); ++r) {
        QStringList cells;
        for (int c = from; c <= to; ++c) {
            cells << grid->TextMatrix(r, c);
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

using testsupport::clickRow;

}  // namespace charges
