/*
 * Tests the dialog that exports a FlexGrid to an .xlsx workbook, end to end. Each test builds a
 * source grid and opens the shared frmToExcel on it through open(). It may change the path, title,
 * sheet name or column marks, then presses 确定 (Command2) and reads the written file back with
 * readBook to check values, number formats, styles, merges and widths. InteractionScript records
 * and answers message boxes, file dialogs and file openings, so each expected prompt is queued
 * before the click and pending() must be zero after it. init gives every test its own temporary
 * folder and a fixed clock; cleanup unloads the dialog and destroys it before the next test so
 * instance<> starts afresh.
 */
#include <sys/resource.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>

#include "suite.h"

#include "files.h"
#include "interaction_script.h"
#include "platform/clock.h"
#include "platform/flex_grid.h"
#include "platform/form.h"
#include "session/grid_export.h"
#include "workbook_reader.h"

using platform::FlexGrid;
using testsupport::InteractionScript;

namespace {

using testsupport::Book;
using testsupport::readBook;
using testsupport::readFile;

// Every failure report starts with this prefix; the refusal cases match it plus a reason with
// startsWith, because some reasons end in a path.
const QString kFailed = QStringLiteral("输出到Execl失败: ");

// A project list as a charges window shows it: row number, name, kind, area, remark and the
// hidden identity column without a title.
std::unique_ptr<FlexGrid> projectGrid() {
    // The format string yields six headings, the last one empty; that untitled column is the one
    // the picker hides and the export leaves out.
    auto grid = std::make_unique<FlexGrid>();
    grid->setFormatString(QStringLiteral("^序|<管理处名称|^类别|>面积|备注|"));
    grid->setColWidth(0, 450);
    grid->setColWidth(1, 2400);
    grid->setColWidth(2, 1200);
    grid->setColWidth(3, 1500);
    grid->setColWidth(4, 3000);
    // A zero width on the identity column is kept in the picker (checked in configFillsThePicker).
    grid->setColWidth(5, 0);
    // The picker copies this heading alignment, which configFillsThePicker compares.
    grid->setFixedAlignment(1, FlexGrid::flexAlignCenterCenter);
    grid->AddItem(QStringLiteral("1\t东湖花园管理处\t住宅\t12500.5\t含地下车库\t7"));
    grid->AddItem(QStringLiteral("2\t滨江大厦\t写字楼\t8000\t\t9"));
    grid->AddItem(QStringLiteral("3\t南山工业园\t厂房\t待定\t0012\t12"));
    // Removes the row ahead of the added items, so the first data row is 东湖花园管理处, which the export
    // tests read at B5; three data rows remain.
    grid->RemoveItem(1);
    return grid;
}

// A grid with two header rows: 序 spans both, 费用 heads two columns (the second without a
// subtitle of its own), 合计 has one heading in each row.
std::unique_ptr<FlexGrid> twoRowGrid() {
    // With two fixed rows, the header takes sheet rows 4 and 5, and grid row 2 (texts "0" to "4")
    // becomes sheet row 6.
    auto grid = std::make_unique<FlexGrid>();
    grid->setCols(5);
    grid->setRows(3);
    grid->setFixedRows(2);
    const QStringList top = {QStringLiteral("序"), QStringLiteral("费用"), QStringLiteral("费用"),
                             QStringLiteral("合计"), QStringLiteral("说明")};
    const QStringList sub = {QStringLiteral("序"), QStringLiteral("差旅"), QString(),
                             QStringLiteral("金额"), QStringLiteral(" 说明 ")};
    for (int c = 0; c < 5; ++c) {
        grid->setTextMatrix(0, c, top[c]);
        grid->setTextMatrix(1, c, sub[c]);
        grid->setTextMatrix(2, c, QString::number(c));
        grid->setColAlignment(c, FlexGrid::flexAlignLeftCenter);
        grid->setColWidth(c, 1000);
    }
    return grid;
}

// Files this process writes are limited to a size while the object lives; a write beyond it
// fails with EFBIG instead of ending the process.
class FileSizeLimit {
public:
    // Saves the current limit first so the destructor can put it back exactly.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // Ignoring SIGXFSZ makes an oversized write return an error (EFBIG) instead of killing the
        // test process; the old handler is kept for the destructor.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered and the hard limit stays as it was, so the destructor can
        // raise the soft limit back without privileges.
        const rlimit limit{bytes, old_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit before the signal handler, so no write between the two calls can run into
    // the lowered limit with the default handler back.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }
    // Copying is deleted because each copy would restore the limit and handler again on
    // destruction.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
};

}  // namespace

// Each slot is one test; QTest calls init before each and cleanup after each, so no test sees
// another's files, clock or dialog.
class TestGridExport : public QObject {
    Q_OBJECT

private:
    // Recreated in init for every test; all written workbooks go here, and folderContents checks
    // that nothing extra appears.
    std::unique_ptr<QTemporaryDir> dir_;
    // The working folder at init, restored in cleanup because pathsAreCompleted moves into a
    // subfolder.
    QString working_;

    QString pathOf(const QString& name) const { return dir_->filePath(name); }
    QStringList folderContents() const {
        // Hidden files are listed too, so a leftover temporary or partial workbook would make the
        // comparisons with an exact list fail.
        return QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    static QString documents() {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    // A path of a case: "<文档>" stands for the documents folder, "<目录>" for the test's folder.
    QString expand(QString path) const {
        // For example, "<目录>/导出" becomes the temporary folder's path followed by "/导出".
        return path.replace(QStringLiteral("<文档>"), documents())
            .replace(QStringLiteral("<目录>"), dir_->path());
    }

    // The dialog configured for the grid, as the charges window opens it, with a path chosen.
    frmToExcel& open(FlexGrid& grid, const QString& file = QStringLiteral("导出.xlsx")) {
        // instance<> hands back the one registered dialog, or creates it; reopeningReusesTheDialog
        // relies on getting the same object twice.
        auto& dialog = platform::forms::instance<frmToExcel>();
        // The third argument lands in the title box Text1[1], as reopeningReusesTheDialog shows.
        dialog.Config(grid, QStringLiteral("管理处信息列表"), QStringLiteral("管理处信息列表"));
        dialog.Show();
        // An empty name leaves the path box empty, which fileDialogStartsInDocuments needs;
        // otherwise the file goes to the test's own folder.
        dialog.Text1[0]->setText(file.isEmpty() ? QString() : pathOf(file));
        return dialog;
    }

private slots:
    void init() {
        working_ = QDir::currentPath();
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        // The fixed clock makes the print-date cell A3 predictable.
        platform::setClock([] { return QDateTime(QDate(2026, 3, 5), QTime(9, 30)); });
    }

    void cleanup() {
        // A script that tolerates unexpected prompts, so any question raised while the dialog
        // unloads cannot fail the test at teardown.
        InteractionScript quiet;
        quiet.setFailOnUnexpected(false);
        if (auto* dialog = platform::forms::existing<frmToExcel>()) {
            dialog->Unload();
        }
        // Unload leaves the widget for deferred deletion; flushing it here makes the next test's
        // instance<> build a new dialog with default state.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // An empty function resets the clock for later test classes.
        platform::setClock({});
        QDir::setCurrent(working_);
        // The documents folder is in this process's own home.
        QDir(documents()).removeRecursively();
        dir_.reset();
    }

    // Column indexes are 0-based and named in bijective base 26: indexes 0 to 25 are A to Z and 26
    // to 701 take two letters. For 155, 155 % 26 = 25 gives Z, then 155 / 26 = 5, minus one is 4,
    // gives E, so EZ; for 156, the remainder 0 gives A and the quotient 6, minus one is 5, gives
    // F, so FA. Indexes outside 0 to 16383 give an empty name.
    void rangeNom_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::newRow("first") << 0 << 4 << "A4";
        QTest::newRow("Z") << 25 << 1 << "Z1";
        QTest::newRow("two letters") << 27 << 10 << "AB10";
        QTest::newRow("EZ") << 155 << 3 << "EZ3";
        QTest::newRow("157th column") << 156 << 3 << "FA3";
        QTest::newRow("ZZ") << 701 << 1 << "ZZ1";
        QTest::newRow("three letters") << 702 << 1 << "AAA1";
        // 16383 is column XFD, the last of an .xlsx sheet; the row number is appended as given.
        QTest::newRow("last column") << 16383 << 1048576 << "XFD1048576";
        QTest::newRow("beyond the sheet") << 16384 << 1 << "";
        QTest::newRow("negative") << -1 << 1 << "";
    }
    void rangeNom() {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(QString, name);
        QCOMPARE(frmToExcel::RangeNom(column, row), name);
    }

    // The picker mirrors the source's columns: row 0 holds the titles and row 1 a √ on each column
    // to export.
    void configFillsThePicker() {
        auto grid = projectGrid();
        auto& dialog = open(*grid);
        QCOMPARE(dialog.Grid1->Cols(), 6);
        QCOMPARE(dialog.Grid1->Rows(), 2);
        QCOMPARE(dialog.Grid1->FixedRows(), 1);
        QCOMPARE(dialog.Grid1->FixedCols(), 0);
        QCOMPARE(dialog.Grid1->TextMatrix(0, 1), QStringLiteral("管理处名称"));
        QCOMPARE(dialog.Grid1->FixedAlignment(1), int(FlexGrid::flexAlignCenterCenter));
        for (int c = 0; c < 5; ++c) {
            QCOMPARE(dialog.Grid1->TextMatrix(1, c), QStringLiteral("√"));
            QVERIFY(dialog.Grid1->ColWidth(c) > 0);
        }
        // The untitled identity column is neither seen nor exported.
        QCOMPARE(dialog.Grid1->ColWidth(5), 0);
        QCOMPARE(dialog.Grid1->TextMatrix(1, 5), QString());
        QCOMPARE(dialog.Text1[1]->text(), QStringLiteral("管理处信息列表"));
        QCOMPARE(dialog.Text1[2]->text(), QStringLiteral("管理处信息列表"));
        // Check1 opens the written workbook after export. It is checked by default; tests that
        // clear it see no entry in script.opened().
        QVERIFY(dialog.Check1->isChecked());
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.windowTitle().isEmpty());
    }

    // With two header rows, the picker shows one title when both rows are equal after trimming.
    // Otherwise it shows "title(subtitle)" with the subtitle untrimmed, and an empty part leaves
    // empty parentheses.
    void pickerTitlesOfTwoHeaderRows_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("shown");
        QTest::newRow("equal") << "金额"
                               << "金额"
                               << "金额";
        QTest::newRow("equal but for blanks") << "金额"
                                              << " 金额 "
                                              << "金额";
        QTest::newRow("different") << "费用"
                                   << "差旅"
                                   << "费用(差旅)";
        QTest::newRow("subtitle untrimmed") << "费用"
                                            << " 办公 "
                                            << "费用( 办公 )";
        QTest::newRow("no subtitle") << "名称"
                                     << ""
                                     << "名称()";
        QTest::newRow("no title") << ""
                                  << "小计"
                                  << "(小计)";
    }
    void pickerTitlesOfTwoHeaderRows() {
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, shown);
        auto grid = twoRowGrid();
        grid->setTextMatrix(0, 1, title);
        grid->setTextMatrix(1, 1, subtitle);
        auto& dialog = open(*grid);
        QCOMPARE(dialog.Grid1->TextMatrix(0, 1), shown);
        QCOMPARE(dialog.Grid1->TextMatrix(1, 1), QStringLiteral("√"));
    }

    // A click sets the mark and a double click clears it. The first click here leaves the column
    // marked as it was, and the following double click clears it.
    void clicksMarkAndDoubleClicksUnmark() {
        auto grid = projectGrid();
        auto& dialog = open(*grid);
        FlexGrid& picker = *dialog.Grid1;
        const QPoint cell = picker.cellRect(1, 2).center();
        QTest::mouseClick(picker.viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(picker.viewport(), Qt::LeftButton, {}, cell);
        QCOMPARE(picker.TextMatrix(1, 2), QString());
        QCOMPARE(picker.TextMatrix(1, 1), QStringLiteral("√"));
        QTest::mouseClick(picker.viewport(), Qt::LeftButton, {}, cell);
        QCOMPARE(picker.TextMatrix(1, 2), QStringLiteral("√"));
        QCOMPARE(picker.ColAlignment(2), int(FlexGrid::flexAlignCenterCenter));
        // A click on the column's title marks it too.
        QTest::mouseDClick(picker.viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseClick(picker.viewport(), Qt::LeftButton, {}, picker.cellRect(0, 2).center());
        QCOMPARE(picker.TextMatrix(1, 2), QStringLiteral("√"));
    }

    // Checks the three title rows, the header and data block, their styles and the column widths
    // in one export.
    void exportWritesTitleBlockAndGrid() {
        InteractionScript script;
        auto grid = projectGrid();
        auto& dialog = open(*grid);
        QPointer<frmToExcel> alive(&dialog);
        // The dialog's Tag becomes the subtitle in A2.
        dialog.Tag = QStringLiteral("二〇二六年第一季度");
        dialog.Text1[1]->setText(QStringLiteral("管理处信息（全部）"));
        // The grid is read as it is at 确定: a row added meanwhile goes out with it.
        grid->AddItem(QStringLiteral("4\t新城家园\t住宅\t3000.25\t新接管\t15"));
        // Command2 is 确定. With Check1 checked, the finished workbook is opened, which
        // script.opened() records.
        dialog.Command2->click();
        QVERIFY(script.messages().isEmpty());
        // After a successful export the dialog is either hidden or already deleted, so both
        // outcomes are accepted.
        QVERIFY(alive.isNull() || !alive->isVisible());
        QCOMPARE(script.opened(), QStringList{pathOf(QStringLiteral("导出.xlsx"))});

        const Book book = readBook(pathOf(QStringLiteral("导出.xlsx")));
        QCOMPARE(book.sheets, QStringList{QStringLiteral("管理处信息列表")});
        QCOMPARE(book.value("A1").toString(), QStringLiteral("管理处信息（全部）"));
        QCOMPARE(book.value("A2").toString(), QStringLiteral("二〇二六年第一季度"));
        QCOMPARE(book.value("A3").toString(), QStringLiteral("打印日期：2026年03月05日"));
        // The title rows are merged across exactly the exported columns, A to E here, since the
        // untitled sixth column is left out.
        QVERIFY(book.merges.contains("A1:E1"));
        QVERIFY(book.merges.contains("A2:E2"));
        QVERIFY(book.merges.contains("A3:E3"));
        QCOMPARE(book.cell("A1").value("size").toDouble(), 18.0);
        QCOMPARE(book.cell("A1").value("horizontal").toString(), QStringLiteral("center"));
        QCOMPARE(book.cell("A1").value("vertical").toString(), QStringLiteral("distributed"));
        QCOMPARE(book.cell("A2").value("size").toDouble(), 12.0);
        QCOMPARE(book.cell("A2").value("horizontal").toString(), QStringLiteral("center"));
        QCOMPARE(book.cell("A3").value("size").toDouble(), 10.0);
        QCOMPARE(book.cell("A3").value("horizontal").toString(), QStringLiteral("right"));

        // Header and rows, the untitled column left out; the new row is the last.
        QCOMPARE(book.maxRow, 8);
        QCOMPARE(book.maxColumn, 5);
        QCOMPARE(book.value("B4").toString(), QStringLiteral("管理处名称"));
        QCOMPARE(book.value("B5").toString(), QStringLiteral("东湖花园管理处"));
        QCOMPARE(book.value("E5").toString(), QStringLiteral("含地下车库"));
        QCOMPARE(book.value("B8").toString(), QStringLiteral("新城家园"));
        QCOMPARE(book.cell("A4").value("horizontal").toString(), QStringLiteral("center"));
        QCOMPARE(book.cell("A4").value("vertical").toString(), QStringLiteral("distributed"));
        // Samples from the header and from the first, middle and last data rows, all bordered and
        // in 10.5-point type.
        for (const char* name : {"A4", "C6", "E8", "D7"}) {
            QVERIFY2(book.cell(name).value("border").toBool(), qPrintable(name));
            QCOMPARE(book.cell(name).value("size").toDouble(), 10.5);
        }
        QVERIFY(!book.cells.contains("F4"));

        // Widths from the grid's twips, in characters; the file keeps each with the cell's
        // padding, some 0.71 of a character.
        const QList<std::pair<QString, double>> widths = {{"A", 4.5}, {"B", 24}, {"E", 30}};
        for (const auto& [letter, chars] : widths) {
            const double stored = book.columns.value(letter).toObject().value("width").toDouble();
            QVERIFY2(qAbs(stored - chars - 0.71) < 0.1, qPrintable(letter));
        }
    }

    // Each column is a case: its alignment, its heading and two data texts, and what the sheet
    // holds for each of those cells (Book::summary without the cell's name).
    void cellsFollowTheirColumns() {
        // alignment is the column's FlexGrid alignment, texts are the heading and two data cells,
        // and cells are the expected summaries in the form type|value|format; an empty type marks
        // a blank cell.
        struct Column {
            int alignment;
            QStringList texts;
            QStringList cells;
        };
        const QString general = QStringLiteral("General");
        // Centre alignment gives the text format "@". Right alignment gives "0.00_ " and accepts
        // thousands separators such as "1,234.5", which is stored as 1234.5. In general columns
        // only plain decimals become numbers.
        const QList<Column> table = {
            {FlexGrid::flexAlignCenterBottom,
             {"居中", "12", "待定"},
             {"s|居中|@", "s|12|@", "s|待定|@"}},
            // The first right-aligned alignment; a value beyond the number range is a text.
            {FlexGrid::flexAlignRightTop,
             {"右上", "1234.5", "1e999"},
             {"s|右上|0.00_ ", "n|1234.5|0.00_ ", "s|1e999|0.00_ "}},
            // A heading stays a text even where it reads as a number.
            {FlexGrid::flexAlignRightBottom,
             {"2026", "1,234.5", ""},
             {"s|2026|0.00_ ", "n|1234.5|0.00_ ", "|0.00_ "}},
            // General columns: numbers only where the whole column is plain decimals, each shown
            // with the decimals it was written with; a blank among them stays general.
            {FlexGrid::flexAlignGeneral, {"序", "1", "2"}, {"s|序|@", "n|1|0", "n|2|0"}},
            {FlexGrid::flexAlignGeneral,
             {"金额", "12500.50", ""},
             {"s|金额|@", "n|12500.5|0.00", "|" + general}},
            {FlexGrid::flexAlignGeneral,
             {"数量", "2.5", "-3"},
             {"s|数量|@", "n|2.5|0.0", "n|-3|0"}},
            {FlexGrid::flexAlignGeneral,
             {"手机", "13800000001", "13900000002"},
             {"s|手机|@", "n|13800000001|0", "n|13900000002|0"}},
            // One text that a number would change keeps the whole column as texts.
            {FlexGrid::flexAlignGeneral,
             {"代号", "007", "102"},
             {"s|代号|@", "s|007|@", "s|102|@"}},
            {FlexGrid::flexAlignGeneral,
             {"电话", "0755-83210000", "13800000001"},
             {"s|电话|@", "s|0755-83210000|@", "s|13800000001|@"}},
            {FlexGrid::flexAlignGeneral,
             {"账号", "6222020200012345678", "1"},
             {"s|账号|@", "s|6222020200012345678|@", "s|1|@"}},
            {FlexGrid::flexAlignGeneral, {"指数", "1e3", "2"}, {"s|指数|@", "s|1e3|@", "s|2|@"}},
            {FlexGrid::flexAlignGeneral,
             {"千分位", "1,200.00", "3"},
             {"s|千分位|@", "s|1,200.00|@", "s|3|@"}},
            {FlexGrid::flexAlignGeneral, {"负零", "-0", "1"}, {"s|负零|@", "s|-0|@", "s|1|@"}},
            {FlexGrid::flexAlignGeneral, {"空格", " 12", "3"}, {"s|空格|@", "s| 12|@", "s|3|@"}},
            {FlexGrid::flexAlignGeneral, {"空白", "", ""}, {"s|空白|@", "|@", "|@"}},
        };
        InteractionScript script;
        auto grid = std::make_unique<FlexGrid>();
        // One grid column per case, with row 0 as the heading row and rows 1 and 2 as data.
        grid->setCols(int(table.size()));
        grid->setRows(3);
        for (int c = 0; c < table.size(); ++c) {
            grid->setColAlignment(c, table[c].alignment);
            grid->setColWidth(c, 1500);
            for (int r = 0; r < 3; ++r) {
                grid->setTextMatrix(r, c, table[c].texts[r]);
            }
        }
        auto& dialog = open(*grid);
        // Unchecked so the export opens nothing; only the file's contents matter here.
        dialog.Check1->setChecked(false);
        dialog.Command2->click();
        QVERIFY(script.messages().isEmpty());

        const Book book = readBook(pathOf(QStringLiteral("导出.xlsx")));
        QStringList read;
        QStringList expected;
        for (int c = 0; c < table.size(); ++c) {
            for (int r = 0; r < 3; ++r) {
                // Grid row r lands on sheet row r + 4, below the three title rows.
                const QString name = frmToExcel::RangeNom(c, r + 4);
                read << book.summary(name);
                expected << name + "|" + table[c].cells[r];
            }
        }
        // Comparing whole lists reports every mismatching cell in one failure message.
        QCOMPARE(read, expected);
    }

    void twoHeaderRowsAreMerged() {
        InteractionScript script;
        auto grid = twoRowGrid();
        auto& dialog = open(*grid);
        dialog.Command2->click();
        QVERIFY(script.messages().isEmpty());
        const Book book = readBook(pathOf(QStringLiteral("导出.xlsx")));
        QCOMPARE(book.value("A4").toString(), QStringLiteral("序"));
        QCOMPARE(book.value("B4").toString(), QStringLiteral("费用"));
        // The second 费用 is merged into B4, so C4 holds no value of its own.
        QVERIFY(book.value("C4").isNull());
        QCOMPARE(book.value("B5").toString(), QStringLiteral("差旅"));
        QCOMPARE(book.value("D4").toString(), QStringLiteral("合计"));
        QCOMPARE(book.value("D5").toString(), QStringLiteral("金额"));
        QCOMPARE(book.value("E5").toString(), QStringLiteral(" 说明 "));
        QCOMPARE(book.value("A6").toString(), QStringLiteral("0"));
        // 序 spans both rows, 费用 both columns; the empty subtitle under the run's end stays a
        // cell of its own; columns with different headings are not merged.
        QCOMPARE(book.merges, QStringList({"A1:E1", "A2:E2", "A3:E3", "A4:A5", "B4:C4"}));
        QVERIFY(book.cell("C5").value("border").toBool());
    }

    void singleColumnHasNoMerges() {
        InteractionScript script;
        auto grid = projectGrid();
        auto& dialog = open(*grid);
        // Only column 1 keeps its mark, so the export has a single column.
        for (int c = 0; c < 5; ++c) {
            dialog.Grid1->setTextMatrix(1, c, c == 1 ? QStringLiteral("√") : QString());
        }
        dialog.Command2->click();
        const Book book = readBook(pathOf(QStringLiteral("导出.xlsx")));
        // A run one column wide needs no merge, so even the title rows stay unmerged; the kept
        // column moves to A.
        QVERIFY(book.merges.isEmpty());
        QCOMPARE(book.maxColumn, 1);
        QCOMPARE(book.value("A4").toString(), QStringLiteral("管理处名称"));
        QCOMPARE(book.value("A3").toString(), QStringLiteral("打印日期：2026年03月05日"));
    }

    // Each fault is set up in refusedExports; messages are the expected prompts in order, each
    // compared by prefix.
    void refusedExports_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("no title") << "title" << QStringList{"请输入标题内容"};
        // An empty sheet name gets the same message as an empty title.
        QTest::newRow("no sheet name") << "sheet" << QStringList{"请输入标题内容"};
        // An empty path first asks for a file name and then reports the bare prefix with no
        // reason, checked exactly below.
        QTest::newRow("no path") << "path" << QStringList{"请确定输出的文件名", kFailed};
        QTest::newRow("no column marked")
            << "marks" << QStringList{kFailed + QStringLiteral("没有选择要输出的列")};
        QTest::newRow("grid gone")
            << "gone" << QStringList{kFailed + QStringLiteral("要输出的表格已经关闭")};
        QTest::newRow("columns changed")
            << "columns"
            << QStringList{kFailed + QStringLiteral("表格的列已经改变，请关闭本窗口后重新输出")};
        QTest::newRow("sheet name refused")
            << "bad sheet"
            << QStringList{kFailed + QStringLiteral("工作表名称不能含有 [ ] : * ? / \\ 这些字符")};
        // The reason goes on to name the folder, so only its start is compared.
        QTest::newRow("folder missing") << "folder" << QStringList{kFailed + "无法在文件夹"};
        QTest::newRow("text too long")
            << "long" << QStringList{kFailed + QStringLiteral("单元格的文字超过了 32767 个字符")};
    }
    void refusedExports() {
        QFETCH(QString, fault);
        QFETCH(QStringList, messages);
        InteractionScript script;
        auto grid = projectGrid();
        auto& dialog = open(*grid);
        QPointer<frmToExcel> alive(&dialog);
        // Each branch breaks exactly one rule; the rest of the dialog keeps the valid values
        // open() set.
        if (fault == "title") {
            dialog.Text1[1]->clear();
        } else if (fault == "sheet") {
            dialog.Text1[2]->clear();
        } else if (fault == "path") {
            dialog.Text1[0]->clear();
        } else if (fault == "marks") {
            for (int c = 0; c < dialog.Grid1->Cols(); ++c) {
                dialog.Grid1->setTextMatrix(1, c, QString());
            }
        } else if (fault == "gone") {
            // Destroys the source grid while the dialog is still open on it.
            grid.reset();
        } else if (fault == "columns") {
            // Six columns become seven, so the picker's marks no longer match the source.
            grid->setCols(7);
        } else if (fault == "bad sheet") {
            dialog.Text1[2]->setText(QStringLiteral("列表[1]"));
        } else if (fault == "folder") {
            dialog.Text1[0]->setText(pathOf(QStringLiteral("没有的文件夹/导出.xlsx")));
        } else if (fault == "long") {
            // 40000 characters is more than the 32767 an .xlsx cell can hold; row 2, column 4 is a
            // marked column.
            grid->setTextMatrix(2, 4, QString(40000, QChar(u'长')));
        }
        for (const QString& m : messages) {
            script.expectMessage(m);
        }
        dialog.Command2->click();
        // Zero pending means every queued message was shown, in order.
        QCOMPARE(script.pending(), 0);
        for (int i = 0; i < messages.size(); ++i) {
            QVERIFY2(script.messages()[i].text.startsWith(messages[i]),
                     qPrintable(script.messages()[i].text));
        }
        if (fault == "path") {
            QCOMPARE(script.messages()[1].text, kFailed);
        }
        // A refused export leaves the dialog open with the user's input, opens nothing and writes
        // nothing, not even a partial workbook.
        QVERIFY(alive);
        QVERIFY(alive->isVisible());
        QVERIFY(script.opened().isEmpty());
        // Nothing written, not even a part of a workbook.
        QCOMPARE(folderContents(), QStringList());
    }

    void existingWorkbook_data() {
        QTest::addColumn<bool>("replace");
        QTest::newRow("replaced") << true;
        QTest::newRow("kept") << false;
    }
    // An existing file raises a Yes/No question containing 已存在. Yes replaces it and closes the
    // dialog; No keeps the old bytes and the dialog stays open.
    void existingWorkbook() {
        QFETCH(bool, replace);
        InteractionScript script;
        const QString path = pathOf(QStringLiteral("导出.xlsx"));
        QVERIFY(testsupport::writeFile(path, "old workbook"));
        auto grid = projectGrid();
        auto& dialog = open(*grid);
        QPointer<frmToExcel> alive(&dialog);
        script.expectMessage(QStringLiteral("已存在"), replace ? ui::Answer::Yes : ui::Answer::No);
        dialog.Command2->click();
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(script.messages()[0].buttons, ui::Buttons::YesNo);
        // Exactly one file in the folder, so neither answer leaves a temporary file behind.
        QCOMPARE(folderContents(), QStringList{QStringLiteral("导出.xlsx")});
        if (replace) {
            QCOMPARE(readBook(path).value("B5").toString(), QStringLiteral("东湖花园管理处"));
            QVERIFY(alive.isNull() || !alive->isVisible());
        } else {
            QCOMPARE(readFile(path), QByteArray("old workbook"));
            QVERIFY(alive && alive->isVisible());
        }
    }

    // The oversized text in row 3 (南山工业园's name) fails the export after the user has agreed to
    // replace the file. The test expects the old file to remain byte for byte, with no other file
    // beside it.
    void failedExportKeepsTheOldWorkbook() {
        InteractionScript script;
        const QString path = pathOf(QStringLiteral("导出.xlsx"));
        QVERIFY(testsupport::writeFile(path, "old workbook"));
        auto grid = projectGrid();
        grid->setTextMatrix(3, 1, QString(40000, QChar(u'长')));
        auto& dialog = open(*grid);
        script.expectMessage(QStringLiteral("已存在"), ui::Answer::Yes);
        script.expectMessage(kFailed);
        dialog.Command2->click();
        QCOMPARE(script.pending(), 0);
        QCOMPARE(readFile(path), QByteArray("old workbook"));
        QCOMPARE(folderContents(), QStringList{QStringLiteral("导出.xlsx")});
    }

    // A file-size limit on this process makes the last step of the library, writing the
    // workbook's file when it is closed, fail.
    void failureWhileClosingLeavesNoFile_data() {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new workbook") << false;
        QTest::newRow("old workbook replaced") << true;
    }
    void failureWhileClosingLeavesNoFile() {
        QFETCH(bool, existing);
        InteractionScript script;
        const QString path = pathOf(QStringLiteral("导出.xlsx"));
        if (existing) {
            QVERIFY(testsupport::writeFile(path, "old workbook"));
            script.expectMessage(QStringLiteral("已存在"), ui::Answer::Yes);
        }
        script.expectMessage(kFailed + QStringLiteral("无法写入文件"));
        auto grid = projectGrid();
        auto& dialog = open(*grid);
        dialog.Check1->setChecked(false);
        {
            // The limit is scoped to the click alone, so readBook and cleanup run with the normal
            // limit again.
            const FileSizeLimit limit(2048);
            dialog.Command2->click();
        }
        QCOMPARE(script.pending(), 0);
        QVERIFY(dialog.isVisible());
        // A failed new workbook leaves no file at all; a failed replacement leaves the old file
        // untouched.
        QCOMPARE(folderContents(),
                 existing ? QStringList{QStringLiteral("导出.xlsx")} : QStringList());
        if (existing) {
            QCOMPARE(readFile(path), QByteArray("old workbook"));
        }
    }

    // What is typed into the path box and where the workbook goes.
    void pathsAreCompleted_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("name only") << "报表"
                                   << "<文档>/报表.xlsx";
        QTest::newRow("name with extension") << "报表.xlsx"
                                             << "<文档>/报表.xlsx";
        QTest::newRow("other extension kept") << "报表.xls"
                                              << "<文档>/报表.xls";
        QTest::newRow("blanks around") << "  报表  "
                                       << "<文档>/报表.xlsx";
        QTest::newRow("relative folder") << "月报/三月"
                                         << "<文档>/月报/三月.xlsx";
        QTest::newRow("whole path without extension") << "<目录>/导出"
                                                      << "<目录>/导出.xlsx";
        // The dot in "v1.2" belongs to a folder, so it does not count as an extension and .xlsx is
        // still added.
        QTest::newRow("dot in a folder's name") << "<目录>/v1.2/导出"
                                                << "<目录>/v1.2/导出.xlsx";
    }
    void pathsAreCompleted() {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        // The target folders must exist beforehand, because a missing folder is refused (see
        // refusedExports).
        QVERIFY(QDir().mkpath(documents() + QStringLiteral("/月报")));
        QVERIFY(QDir().mkpath(pathOf(QStringLiteral("v1.2"))));
        // The working folder gets nothing.
        QVERIFY(QDir().mkpath(pathOf(QStringLiteral("work"))));
        // The empty working folder checked at the end shows that relative names never resolve
        // against it.
        QVERIFY(QDir::setCurrent(pathOf(QStringLiteral("work"))));
        InteractionScript script;
        auto grid = projectGrid();
        auto& dialog = open(*grid);
        dialog.Text1[0]->setText(expand(typed));
        dialog.Command2->click();
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(script.opened(), QStringList{expand(saved)});
        QVERIFY(QFileInfo(expand(saved)).isFile());
        QVERIFY(QDir(pathOf(QStringLiteral("work"))).isEmpty());
    }

    // A path that names a folder is refused before the question about replacing a file.
    void folderIsRefused_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("folder");
        QTest::newRow("whole path") << "<目录>/月报"
                                    << "<目录>/月报";
        QTest::newRow("ends with a slash") << "<目录>/新文件夹/"
                                           << "<目录>/新文件夹/";
        QTest::newRow("in the documents folder") << "月报"
                                                 << "<文档>/月报";
        QTest::newRow("named with the extension") << "<目录>/旧"
                                                  << "<目录>/旧.xlsx";
    }
    void folderIsRefused() {
        QFETCH(QString, typed);
        QFETCH(QString, folder);
        QVERIFY(QDir().mkpath(documents() + QStringLiteral("/月报")));
        QVERIFY(QDir().mkpath(pathOf(QStringLiteral("月报"))));
        // A folder named like a workbook, which the completed path "<目录>/旧.xlsx" runs into.
        QVERIFY(QDir().mkpath(pathOf(QStringLiteral("旧.xlsx"))));
        InteractionScript script;
        auto grid = projectGrid();
        auto& dialog = open(*grid);
        dialog.Text1[0]->setText(expand(typed));
        script.expectMessage(kFailed + QStringLiteral("“%1”是一个文件夹").arg(expand(folder)));
        dialog.Command2->click();
        QCOMPARE(script.pending(), 0);
        QCOMPARE(script.messages().size(), 1);
        QVERIFY(dialog.isVisible());
        // The refusal leaves the typed path untouched in the box.
        QCOMPARE(dialog.Text1[0]->text(), expand(typed));
        QCOMPARE(folderContents(), QStringList());
    }

    // Each case is a child's objectName; Escape must close the dialog from any of them.
    void escapeClosesTheDialog_data() {
        QTest::addColumn<QString>("focus");
        QTest::newRow("path box") << "Text1(0)";
        QTest::newRow("column picker") << "Grid1";
        QTest::newRow("确定") << "Command2";
    }
    void escapeClosesTheDialog() {
        QFETCH(QString, focus);
        InteractionScript script;
        auto grid = projectGrid();
        auto& dialog = open(*grid);
        QPointer<frmToExcel> alive(&dialog);
        auto* widget = dialog.findChild<QWidget*>(focus);
        QVERIFY(widget != nullptr);
        QTest::keyClick(widget, Qt::Key_Escape);
        QVERIFY(alive.isNull() || !alive->isVisible());
        // Once closed by Escape the form is no longer registered, even before deferred deletion
        // runs.
        QVERIFY(platform::forms::existing<frmToExcel>() == nullptr);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(folderContents(), QStringList());
    }

    void fileDialogStartsInDocuments() {
        InteractionScript script;
        auto grid = projectGrid();
        // An empty name leaves the path box empty, so the chosen file is the only text it can
        // show.
        auto& dialog = open(*grid, QString());
        const QString chosen = pathOf(QStringLiteral("选择的.xlsx"));
        script.expectFile(chosen);
        dialog.Command1->click();
        QCOMPARE(dialog.Text1[0]->text(), chosen);
        QCOMPARE(script.fileDialogs().size(), 1);
        const ui::FileDialogCall call = script.fileDialogs()[0];
        // A save dialog filtered on .xlsx that starts in the documents folder, the same folder
        // that relative names resolve against.
        QVERIFY(call.save);
        QVERIFY(call.filter.startsWith(QStringLiteral("Excel文件 (*.xlsx)")));
        QCOMPARE(call.directory,
                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        // Cancelling keeps the path.
        script.expectFile(QString());
        dialog.Command1->click();
        QCOMPARE(dialog.Text1[0]->text(), chosen);
    }

    // Calling Config on an open dialog replaces the grid and title but keeps the typed path and
    // Check1's state.
    void reopeningReusesTheDialog() {
        InteractionScript script;
        auto grid = projectGrid();
        auto& first = open(*grid);
        first.Check1->setChecked(false);
        auto other = projectGrid();
        // Gives the sixth column a title, so this time it is shown and exported as F4.
        other->setTextMatrix(0, 5, QStringLiteral("编号"));
        auto& again = platform::forms::instance<frmToExcel>();
        QCOMPARE(&again, &first);
        again.Config(*other, QStringLiteral("项目"), QStringLiteral("项目表"));
        QCOMPARE(again.Text1[0]->text(), pathOf(QStringLiteral("导出.xlsx")));
        QCOMPARE(again.Text1[1]->text(), QStringLiteral("项目表"));
        QVERIFY(!again.Check1->isChecked());
        QCOMPARE(again.Grid.data(), other.get());
        // The column the first grid left untitled is seen and marked now.
        QVERIFY(again.Grid1->ColWidth(5) > 0);
        QCOMPARE(again.Grid1->TextMatrix(1, 5), QStringLiteral("√"));
        again.Command2->click();
        // Check1 stayed unchecked from the first opening, so nothing is opened after this export.
        QVERIFY(script.opened().isEmpty());
        QCOMPARE(readBook(pathOf(QStringLiteral("导出.xlsx"))).value("F4").toString(),
                 QStringLiteral("编号"));
        // After a successful export the next opening starts afresh.
        QVERIFY(platform::forms::existing<frmToExcel>() == nullptr);
        // The successful export unregistered the dialog; deleting it lets instance<> build a fresh
        // one with an empty path and Check1 checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto& fresh = platform::forms::instance<frmToExcel>();
        QVERIFY(fresh.Text1[0]->text().isEmpty());
        QVERIFY(fresh.Check1->isChecked());
    }

    // 200 columns reach beyond the two-letter names ending in Z; index 156 is FA and index 199 is
    // GR.
    void manyColumns() {
        InteractionScript script;
        auto grid = std::make_unique<FlexGrid>();
        grid->setCols(200);
        grid->setRows(2);
        for (int c = 0; c < 200; ++c) {
            grid->setTextMatrix(0, c, QStringLiteral("列%1").arg(c + 1));
            grid->setTextMatrix(1, c, QStringLiteral("值%1").arg(c + 1));
            grid->setColAlignment(c, FlexGrid::flexAlignLeftCenter);
        }
        auto& dialog = open(*grid);
        dialog.Check1->setChecked(false);
        dialog.Command2->click();
        QVERIFY(script.messages().isEmpty());
        const Book book = readBook(pathOf(QStringLiteral("导出.xlsx")));
        QCOMPARE(book.maxColumn, 200);
        QCOMPARE(book.value("FA4").toString(), QStringLiteral("列157"));
        QCOMPARE(book.value("GR5").toString(), QStringLiteral("值200"));
        // The title merge spans all 200 columns, A to GR.
        QVERIFY(book.merges.contains("A1:GR1"));
    }

    // Many rows, read as the grid holds them at 确定 (the reader's time grows with the rows, so
    // the size stays small enough for a busy machine).
    void manyRows() {
        InteractionScript script;
        auto grid = std::make_unique<FlexGrid>();
        // A centred index column, a left-aligned name column and a right-aligned amount column,
        // with one header row.
        grid->setFormatString(QStringLiteral("^序|<名称|>金额"));
        constexpr int kRows = 1000;
        // One header row plus kRows data rows, so data row r lands on sheet row r + 4 and the last
        // one on row 1004.
        grid->setRows(kRows + 1);
        for (int r = 1; r <= kRows; ++r) {
            grid->setTextMatrix(r, 0, QString::number(r));
            grid->setTextMatrix(r, 1, QStringLiteral("项目%1").arg(r));
            grid->setTextMatrix(r, 2, QStringLiteral("%1.25").arg(r));
        }
        auto& dialog = open(*grid);
        dialog.Check1->setChecked(false);
        dialog.Command2->click();
        QVERIFY(script.messages().isEmpty());
        const Book book = readBook(pathOf(QStringLiteral("导出.xlsx")));
        QCOMPARE(book.maxRow, kRows + 4);
        QCOMPARE(book.value("B1004").toString(), QStringLiteral("项目1000"));
        // The right-aligned column is written as numbers, while the centred column A keeps texts
        // such as "500".
        QCOMPARE(book.value("C1004").toDouble(), 1000.25);
        QCOMPARE(book.value("A504").toString(), QStringLiteral("500"));
        QVERIFY(book.cell("C1004").value("border").toBool());
    }
};

// The moc include below supplies the Q_OBJECT code for this class, which is declared only in this
// source file.
QELMORA_TEST_SUITE(TestGridExport)
#include "tst_grid_export.moc"
