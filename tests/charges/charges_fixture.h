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

using testsupport::gridRows;

using testsupport::clickRow;

}  // namespace charges
