/*
 * Shared window helpers: centring a form, sizing grid columns to their texts, filtering number
 * keys, picking combo items, emptying grids, and copying binary field contents to and from files.
 * Widths are twips, measured through the grid's TextWidth in the window's font.
 */
#include "session/db_utility.h"

#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QScreen>
#include <QWidget>
#include <optional>

#include "platform/flex_grid.h"
#include "platform/form.h"
#include "platform/interaction.h"
#include "platform/key_rules.h"
#include "platform/text.h"
#include "platform/twips.h"
#include "platform/widest_text.h"

namespace {

constexpr int kAlignGeneral = 9;
constexpr int kColumnPadding = 90;

// The main window's client size in twips; the screen when there is no main window.
QSize clientSizeTwips() {
    QSize px;
    // A child window is placed in the MDI viewport; with no host, the primary screen's free area
    // is used.
    if (QMdiArea* area = platform::mdiHost()) {
        px = area->viewport()->size();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        px = screen->availableGeometry().size();
    }
    return {platform::pixelsToTwips(px.width()), platform::pixelsToTwips(px.height())};
}

}  // namespace

void CenterForm(platform::Form& form) {
    const QSize client = clientSizeTwips();
    // The leftover space is split evenly: a 12000-twip client and an 8000-twip form give a left of
    // 2000.
    form.Move((client.width() - form.Width()) / 2, (client.height() - form.Height()) / 2);
}

void AutoColWidth(platform::FlexGrid& grid, QWidget& window) {
    for (int c = 0; c < grid.Cols(); ++c) {
        if (grid.FixedAlignment(c) == kAlignGeneral) {
            continue;
        }
        int widest = 0;
        for (int r = 0; r < grid.Rows(); ++r) {
            widest = std::max(
                widest, grid.TextWidth(grid.TextMatrix(r, c), window.font()) + kColumnPadding);
        }
        if (widest != 0) {
            grid.setColWidth(c, widest);
        }
    }
}

void WidenColumnsToRows(platform::FlexGrid& grid, int firstRow, int lastRow, int first, int last,
                        const QWidget& window, int padding) {
    // Texts the column shows whole already are not measured: in a list widened row by row, most
    // rows fit the column the rows above it made.
    const int margins = grid.TextWidth(QString(), window.font()) + padding;
    for (int c = first; c <= last; ++c) {
        const int spare = grid.ColWidth(c) - margins;
        const int room = spare >= 0 ? platform::twipsToPixels(spare) : -1;
        platform::WidestText texts(window.font(), room);
        for (int r = firstRow; r <= lastRow; ++r) {
            texts.add(grid.TextMatrix(r, c));
        }
        if (const std::optional<QString> widest = texts.widest()) {
            const int wanted = grid.TextWidth(*widest, window.font()) + padding;
            // Widths only grow: a 1200-twip column whose widest text measures 1300 becomes 1390
            // with the default padding.
            if (wanted > grid.ColWidth(c)) {
                grid.setColWidth(c, wanted);
            }
        }
    }
}

namespace {

bool numberKey(int keyAscii) {
    // 8 is Backspace and 13 Enter, so editing and confirming keys pass the filter.
    return (keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8 || keyAscii == 13 ||
           keyAscii == '-';
}

}  // namespace

int OnlyNumberKey(int keyAscii, QWidget*) {
    if (numberKey(keyAscii)) {
        return keyAscii;
    }
    ui::MsgBox(QStringLiteral("只能输入数字"));
    return 0;
}

void setNumberKeys(QLineEdit* box) {
    // Both the accept test and the refusal go through numberKey, so the box and OnlyNumberKey
    // refuse the same characters and show the same message.
    platform::setKeyRule(
        box, [](QChar typed, const QString&, int) { return numberKey(typed.unicode()); },
        [box](QChar refused) { OnlyNumberKey(refused.unicode(), box); });
}

void SelectComboItem(QComboBox& combo, const QString& text) {
    combo.setCurrentIndex(-1);
    if (text.isEmpty()) {
        return;
    }
    const QString wanted = platform::Trim(text);
    for (int i = 0; i < combo.count(); ++i) {
        if (platform::Trim(combo.itemText(i)) == wanted) {
            combo.setCurrentIndex(i);
            return;
        }
    }
}

void ClearGrid(platform::FlexGrid& grid) {
    // Dropping to the fixed row before growing back to two discards every old data row, so the one
    // row added back starts empty.
    grid.setRows(1);
    grid.setRows(2);
}

bool SaveFileToField(QByteArray& field, const QString& path, QString* failure) {
    QFile file(path);
    const auto failed = [&] {
        ui::MsgBox(file.errorString(), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("写图像数据出错!"));
        if (failure != nullptr) {
            *failure = file.errorString();
        }
        return false;
    };
    if (!file.open(QIODevice::ReadOnly)) {
        return failed();
    }
    const QByteArray bytes = file.readAll();
    // A read that stops partway is caught through the device error, before the field is touched.
    if (file.error() != QFileDevice::NoError) {
        return failed();
    }
    // An empty file chosen by mistake must not erase what the field holds.
    if (!bytes.isEmpty()) {
        field = bytes;
    }
    return true;
}

bool SaveFieldToFile(const QVariant& field, const QString& path) {
    // A NULL field is refused before conversion and an empty one after it; in both cases no file
    // is opened or created.
    if (field.isNull()) {
        return false;
    }
    const QByteArray bytes = field.toByteArray();
    if (bytes.isEmpty()) {
        return false;
    }
    QFile file(path);
    // Truncate drops the old contents. A short write or a failed flush counts as a failure, the
    // same as a failed open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        ui::MsgBox(file.errorString(), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("下载文件出错!"));
        return false;
    }
    return true;
}
