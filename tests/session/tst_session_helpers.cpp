#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "suite.h"

#include "files.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "platform/app_info.h"
#include "platform/clock.h"
#include "platform/flex_grid.h"
#include "platform/form.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "session/audit_stamp.h"
#include "session/db_utility.h"
#include "session/error_boxes.h"
#include "session/session.h"
#include "session/shared_connection.h"
#include "session/write_under.h"

using testsupport::FixtureDb;
using testsupport::InteractionScript;

namespace {

using testsupport::readFile;

// A delete's check is never taken for its answer to a gone record: handing the check where the
// answer goes does not compile, nor does an answer where a check goes.
template <typename F>
concept DeletesAnsweringWith = requires(const session::ShownRecord& r,
                                        const QList<session::FiledRows>& rows, F f) {
    session::DeleteWithRows(r, rows, f);
};
static_assert(!DeletesAnsweringWith<bool (*)()>);
static_assert(DeletesAnsweringWith<void (*)()>);
static_assert(!std::is_constructible_v<session::Check, void (*)()>);

QByteArray pattern(int size) {
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        b[i] = static_cast<char>(i % 251);
    }
    return b;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class WideForm : public platform::Form {};

// Whether a NotWritten compiles with one of its answers left out: it must not, so that a
// write's answer is never missing when it comes.
template <class F>
constexpr bool leavesOutRowGone = requires(F f) {
    session::NotWritten{.recordGone = f, .refused = f};
};
template <class F>
constexpr bool leavesOutRefused = requires(F f) {
    session::NotWritten{.recordGone = f, .rowGone = f};
};
template <class F>
constexpr bool givesEveryAnswer = requires(F f) {
    session::NotWritten{.recordGone = f, .rowGone = f, .refused = f};
};
static_assert(!leavesOutRowGone<void (*)()> && !leavesOutRefused<void (*)()>);
static_assert(givesEveryAnswer<void (*)()>);

// Whether a write may be given the one answer "record gone": only a write that cannot refuse or
// miss its row, so that no refusal is dropped unsaid.
template <class W>
constexpr bool takesOneAnswer = requires(W write, void (*answer)()) {
    session::WriteUnderRecord(session::ShownRecord{}, write, session::Answer(answer));
};
static_assert(takesOneAnswer<void (*)()>);
static_assert(!takesOneAnswer<session::Wrote (*)()> && !takesOneAnswer<bool (*)()>);

}  // namespace

class TestSessionHelpers : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { platform::setClock({}); }

    void selectComboItem_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("exact") << "02 财务部" << 1;
        QTest::newRow("blanks around the text") << "  02 财务部 " << 1;
        QTest::newRow("item with blanks around it") << "03 工程部" << 2;
        QTest::newRow("first of two equal items") << "01 办公室" << 0;
        QTest::newRow("case sensitive") << "ab" << -1;
        QTest::newRow("no match") << "99 无" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void selectComboItem() {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QComboBox combo;
        combo.addItems({"01 办公室", "02 财务部", "  03 工程部  ", "01 办公室", "AB"});
        combo.setCurrentIndex(3);
        SelectComboItem(combo, text);
        QCOMPARE(combo.currentIndex(), expected);
    }

    void onlyNumberKey_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("0") << int('0') << int('0');
        QTest::newRow("9") << int('9') << int('9');
        QTest::newRow("minus") << int('-') << int('-');
        QTest::newRow("backspace") << 8 << 8;
        QTest::newRow("enter") << 13 << 13;
        QTest::newRow("point refused") << int('.') << 0;
        QTest::newRow("letter refused") << int('a') << 0;
        QTest::newRow("blank refused") << int(' ') << 0;
    }
    void onlyNumberKey() {
        QFETCH(int, key);
        QFETCH(int, expected);
        InteractionScript script;
        if (expected == 0) {
            script.expectMessage(QStringLiteral("只能输入数字"));
        }
        QCOMPARE(OnlyNumberKey(key), expected);
        if (expected == 0) {
            QCOMPARE(script.messages().front().title, QString());
            QCOMPARE(script.messages().front().icon, ui::Icon::None);
        }
    }

    void autoColWidthSizesToWidestTextButSkipsGeneralColumns() {
        QWidget window;
        platform::FlexGrid grid;
        grid.setRows(3);
        grid.setCols(3);
        const QStringList texts = {"编号", "名称很长很长的一列", "x", "1", "短", "备注"};
        for (int c = 0; c < 3; ++c) {
            grid.setFixedAlignment(c, c == 2 ? 9 : 4);
            grid.setColWidth(c, 777);
        }
        grid.setTextMatrix(0, 0, "编号");
        grid.setTextMatrix(1, 0, "1");
        grid.setTextMatrix(2, 0, "12345678901234");
        grid.setTextMatrix(0, 1, "名称");
        grid.setTextMatrix(1, 1, "名称很长很长的一列");
        grid.setTextMatrix(0, 2, "这一列不变的宽度很宽");
        AutoColWidth(grid, window);
        // The text shows whole (its advance and the cell's margins) with 90 twips to spare.
        const QFontMetrics m(window.font());
        const auto expect = [&](const QString& t) {
            const int width = grid.TextWidth(t, window.font()) + 90;
            return width > platform::pixelsToTwips(m.horizontalAdvance(t)) + 90 ? width : -1;
        };
        QCOMPARE(grid.ColWidth(0), expect("12345678901234"));
        QCOMPARE(grid.ColWidth(1), expect("名称很长很长的一列"));
        QCOMPARE(grid.ColWidth(2), 777);
    }

    // Each case's texts head a column of two hundred rows, the last text filling the rest as a
    // long listing repeats its values; the first text is the one whose characters' advances
    // add up to more than it is shown at.
    void widenColumnsToRowsFitsEveryText_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("kerned capitals") << QStringList{"YAWATA LAVA", "income bridge"};
        QTest::newRow("kerned capitals, equal advances")
            << QStringList{"AVAYA TOWER", "minimum units"};
        QTest::newRow("kerned with a hyphen") << QStringList{"Yo-Yo Toy", "union mill"};
        QTest::newRow("surrogate pairs")
            << QStringList{QStringLiteral("𠀀𠀁𠀂𠀃𠀄𠀅𠀆𠀇"), QStringLiteral("管理部门名称")};
        QTest::newRow("tabs") << QStringList{"a\tb\tc", "abcdefgh"};
        QTest::newRow("combining marks")
            << QStringList{QStringLiteral("สมศักดิ์"), QStringLiteral("管理部门")};
        QTest::newRow("emoji joined by ZWJ")
            << QStringList{QStringLiteral("👩\u200d💻👨\u200d👩\u200d👧"), QStringLiteral("家庭成员")};
        QTest::newRow("chinese") << QStringList{
            QStringLiteral("财务部"), QStringLiteral("工程管理部门"), QStringLiteral("行政部")};
        QTest::newRow("empty") << QStringList{QString(), QString()};
    }
    void widenColumnsToRowsFitsEveryText() {
        QFETCH(QStringList, texts);
        QWidget window;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(10.5);
        window.setFont(font);
        QStringList column = texts;
        while (column.size() < 200) {
            column << texts.last();
        }
        platform::FlexGrid grid;
        grid.setCols(1);
        grid.setRows(1 + column.size());
        for (int r = 1; r <= column.size(); ++r) {
            grid.setTextMatrix(r, 0, column[r - 1]);
        }
        // As wide as measuring every text whole asks for, whether the rows are widened to at
        // once or one by one as a listing fills, each row against the width the rows above made.
        int wanted = 0;
        for (const QString& text : column) {
            wanted = std::max(wanted, grid.TextWidth(text, font) + 90);
        }
        grid.setColWidth(0, 15);
        WidenColumnsToRows(grid, 1, column.size(), 0, 0, window);
        QCOMPARE(grid.ColWidth(0), wanted);
        // Bottom up: the text its advances overstate comes last, to a column the others made.
        grid.setColWidth(0, 15);
        for (int r = column.size(); r >= 1; --r) {
            WidenColumnsToRow(grid, r, 0, 0, window);
        }
        QCOMPARE(grid.ColWidth(0), wanted);
    }

    void autoColWidthLeavesAGridWithoutRows() {
        QWidget window;
        platform::FlexGrid grid;
        grid.setCols(2);
        grid.setFixedRows(0);
        grid.setRows(0);
        grid.setFixedAlignment(0, 4);
        grid.setColWidth(0, 555);
        AutoColWidth(grid, window);
        QCOMPARE(grid.ColWidth(0), 555);
    }

    void clearGridLeavesOneEmptyRow() {
        platform::FlexGrid grid;
        grid.setCols(3);
        grid.setRows(51);
        grid.setTextMatrix(0, 1, "标题");
        for (int r = 1; r < 51; ++r) {
            grid.setTextMatrix(r, 1, QString::number(r));
        }
        ClearGrid(grid);
        QCOMPARE(grid.Rows(), 2);
        QCOMPARE(grid.TextMatrix(0, 1), QStringLiteral("标题"));
        QCOMPARE(grid.TextMatrix(1, 1), QString());
    }

    void saveFileToField_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("empty file keeps the stored bytes") << 0 << QByteArray("old bytes");
        QTest::newRow("7 bytes") << 7 << pattern(7);
        QTest::newRow("2049 bytes") << 2049 << pattern(2049);
    }
    void saveFileToField() {
        QFETCH(int, size);
        QFETCH(QByteArray, stored);
        QTemporaryDir dir;
        const QString path = dir.filePath("in.bin");
        writeFile(path, pattern(size));
        QByteArray field = "old bytes";
        InteractionScript script;
        QVERIFY(SaveFileToField(field, path));
        QCOMPARE(field, stored);
    }

    void saveFileToFieldReportsAMissingFile() {
        QTemporaryDir dir;
        QByteArray field = "old bytes";
        InteractionScript script;
        script.expectMessage(QString());
        QVERIFY(!SaveFileToField(field, dir.filePath("missing.bin")));
        QCOMPARE(script.messages().front().title, QStringLiteral("写图像数据出错!"));
        QCOMPARE(script.messages().front().icon, ui::Icon::Information);
        QCOMPARE(field, QByteArray("old bytes"));
    }

    void saveFieldToFile_data() {
        QTest::addColumn<QVariant>("field");
        QTest::addColumn<bool>("written");
        QTest::newRow("null") << QVariant(QMetaType(QMetaType::QByteArray)) << false;
        QTest::newRow("empty") << QVariant(QByteArray("", 0)) << false;
        QTest::newRow("1 byte") << QVariant(pattern(1)) << true;
        QTest::newRow("7 bytes") << QVariant(pattern(7)) << true;
        QTest::newRow("2048 bytes") << QVariant(pattern(2048)) << true;
        QTest::newRow("2049 bytes") << QVariant(pattern(2049)) << true;
    }
    void saveFieldToFile() {
        QFETCH(QVariant, field);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString path = dir.filePath("out.bin");
        InteractionScript script;
        QCOMPARE(SaveFieldToFile(field, path), written);
        QCOMPARE(QFile::exists(path), written);
        if (written) {
            QCOMPARE(readFile(path), field.toByteArray());
        }
    }

    void saveFieldToFileReplacesALongerFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("out.bin");
        writeFile(path, QByteArray(5000, 'x'));
        QVERIFY(SaveFieldToFile(QByteArray("short"), path));
        QCOMPARE(readFile(path), QByteArray("short"));
    }

    void saveFieldToFileReportsAnUnwritablePath() {
        QTemporaryDir dir;
        InteractionScript script;
        script.expectMessage(QString());
        QVERIFY(!SaveFieldToFile(QByteArray("bytes"), dir.filePath("no/such/folder/x.bin")));
        QCOMPARE(script.messages().front().title, QStringLiteral("下载文件出错!"));
        QCOMPARE(script.messages().front().icon, ui::Icon::Critical);
    }

    void centerFormCentresInTheClientArea_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 3000;
        QTest::newRow("wider than the client") << 30000;
    }
    void centerFormCentresInTheClientArea() {
        QFETCH(int, width);
        QMainWindow main;
        auto* area = new QMdiArea(&main);
        main.setCentralWidget(area);
        main.resize(800, 600);
        main.show();
        platform::setMdiHost(area);
        auto* form = new WideForm;
        form->Load();
        form->Show();
        form->Move(0, 0, width, 1500);
        CenterForm(*form);
        const int client = platform::pixelsToTwips(area->viewport()->width());
        QCOMPARE(form->Left(), (client - form->Width()) / 2);
        QCOMPARE(form->Left() < 0, form->Width() > client);
        form->Unload();
        platform::setMdiHost(nullptr);
    }

    void errorBoxes() {
        InteractionScript script;
        script.expectMessage(QString())
            .expectMessage(QString())
            .expectMessage(QString())
            .expectMessage(QString());
        const db::DbError e(2627, QStringLiteral("违反了唯一约束"));
        ShowNumberedError(e, QStringLiteral("提示"));
        ShowErrorText(e, QStringLiteral("系统提示"));
        ShowErrorNumberText(e);
        ShowErrMsg(13, QStringLiteral("cmdSave_Click"), QStringLiteral("frm管理处设置"));
        const auto& m = script.messages();
        QCOMPARE(m[0].text, QStringLiteral("错误号：2627\r\n错误描述：违反了唯一约束"));
        QCOMPARE(m[0].title, QStringLiteral("提示"));
        QCOMPARE(m[0].icon, ui::Icon::Information);
        QCOMPARE(m[1].text, QStringLiteral("违反了唯一约束"));
        QCOMPARE(m[1].title, QStringLiteral("系统提示"));
        QCOMPARE(m[2].text, QStringLiteral("2627 违反了唯一约束"));
        QCOMPARE(m[2].title, platform::exeName());
        QCOMPARE(m[3].text, QStringLiteral("13 cmdSave_Click"));
        QCOMPARE(m[3].title, QString());
        QCOMPARE(m[3].icon, ui::Icon::None);
    }

    void auditStampUsesTheClockAndTheUser() {
        platform::setClock([] { return QDateTime(QDate(2026, 3, 9), QTime(7, 5, 1)); });
        SetSession({QStringLiteral("1001")});
        const AuditStamp s = CurrentAuditStamp();
        QCOMPARE(s.time, QStringLiteral("2026/03/09 07:05:01"));
        QCOMPARE(s.operatorId, QStringLiteral("1001"));
        ClearSession();
    }

    void sessionTakesTenValuesInOrder() {
        QStringList eleven;
        for (int i = 0; i < 11; ++i) {
            eleven << QStringLiteral("v%1").arg(i);
        }
        SetSession(eleven);
        QCOMPARE(gUserID, QStringLiteral("v0"));
        QCOMPARE(gPostCode, QStringLiteral("v4"));
        QCOMPARE(gPostTypeName, QStringLiteral("v9"));
        SetSession({QStringLiteral("only")});
        QCOMPARE(gUserName, QString());
        QCOMPARE(SessionValues().size(), 10);
        ClearSession();
    }

    void openConnectionReportsTheProviderMessageOnly() {
        InteractionScript script;
        script.expectMessage(QStringLiteral("错误信息："));
        gConnString = QStringLiteral(
            "Provider=SQLOLEDB.1;Password=Hidden#1;Persist Security Info=False;User ID=sa;"
            "Initial Catalog='demo';Data Source='127.0.0.1,1'");
        QVERIFY(!OpenConnection());
        QCOMPARE(script.messages().front().title, QStringLiteral("信息文本"));
        QVERIFY(!script.messages().front().text.contains(QLatin1String("Hidden#1")));
        QVERIFY(!gConn.isOpen());
        gConnString.clear();
    }

    void textOrNullStoresOnlyAnEmptyTextAsNull_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("null");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("blank") << QStringLiteral("  ") << false;
        QTest::newRow("text with blanks around") << QStringLiteral(" 甲 ") << false;
    }

    void textOrNullStoresOnlyAnEmptyTextAsNull() {
        QFETCH(QString, text);
        QFETCH(bool, null);
        FixtureDb db;
        db.exec(QStringLiteral("CREATE TABLE 备注表 (备注 TEXT)"));
        const QVariant bound = textOrNull(text);
        QCOMPARE(bound.metaType(), QMetaType::fromType<QString>());
        gConn.exec(QStringLiteral("INSERT INTO 备注表 (备注) VALUES (?)"), {bound});
        const db::Rows rows = gConn.query(QStringLiteral("SELECT 备注 FROM 备注表"));
        QCOMPARE(rows.front().isNull(0), null);
        QCOMPARE(rows.front().text(0), text);
    }

    // A write of rows filed under a record's code runs only while the record the window read
    // is still stored under that code, and keeps nothing unless it says it wrote.
    // Rows filed under records are kept only while every record is stored under its code as
    // the window captured it, and only when the write says it wrote; its own refusal and a row
    // found gone are two answers.
    void writeUnderRecordKeepsOnlyWhatItWroteUnderTheRecordShown_data() {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("code");
        QTest::addColumn<qint64>("otherId");
        QTest::addColumn<int>("wrote");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("gone");
        QTest::addColumn<QStringList>("rows");
        using session::WriteUnder;
        using session::Wrote;
        const QStringList before{"A|1"};
        const QStringList written{"A|1", "A|2"};
        QTest::newRow("there") << qint64(1) << "A" << qint64(0) << int(Wrote::Yes)
                               << int(WriteUnder::Written) << -1 << written;
        QTest::newRow("code compared as the database does")
            << qint64(1) << "a" << qint64(0) << int(Wrote::Yes) << int(WriteUnder::Written) << -1
            << written;
        QTest::newRow("there, the write refused")
            << qint64(1) << "A" << qint64(0) << int(Wrote::Refused) << int(WriteUnder::Refused)
            << -1 << before;
        QTest::newRow("there, the row written to gone")
            << qint64(1) << "A" << qint64(0) << int(Wrote::RowGone) << int(WriteUnder::RowGone)
            << -1 << before;
        QTest::newRow("removed") << qint64(7) << "A" << qint64(0) << int(Wrote::Yes)
                                 << int(WriteUnder::RecordGone) << 0 << before;
        QTest::newRow("its identity holds another code")
            << qint64(2) << "A" << qint64(0) << int(Wrote::Yes) << int(WriteUnder::RecordGone) << 0
            << before;
        QTest::newRow("no identity read") << qint64(0) << "A" << qint64(0) << int(Wrote::Yes)
                                          << int(WriteUnder::RecordGone) << 0 << before;
        QTest::newRow("two records, both there")
            << qint64(1) << "A" << qint64(10) << int(Wrote::Yes) << int(WriteUnder::Written) << -1
            << written;
        QTest::newRow("two records, the second gone")
            << qint64(1) << "A" << qint64(11) << int(Wrote::Yes) << int(WriteUnder::RecordGone) << 1
            << before;
        QTest::newRow("two records, the first gone")
            << qint64(2) << "A" << qint64(10) << int(Wrote::Yes) << int(WriteUnder::RecordGone) << 0
            << before;
    }
    void writeUnderRecordKeepsOnlyWhatItWroteUnderTheRecordShown() {
        QFETCH(qint64, id);
        QFETCH(QString, code);
        QFETCH(qint64, otherId);
        QFETCH(int, wrote);
        QFETCH(int, outcome);
        QFETCH(int, gone);
        QFETCH(QStringList, rows);
        FixtureDb db;
        db.exec(
            QStringLiteral("CREATE TABLE 父表 (ID INTEGER PRIMARY KEY, 代号 TEXT COLLATE "
                           "NOCASE)"));
        db.exec(QStringLiteral("CREATE TABLE 子表 (代号 TEXT, 值 INT)"));
        db.exec(QStringLiteral("INSERT INTO 父表 VALUES (1, 'A'), (2, 'B'), (10, 'X')"));
        db.exec(QStringLiteral("INSERT INTO 子表 VALUES ('A', 1)"));
        using session::ShownRecord;
        QList<ShownRecord> records{session::RecordWithId(
            QStringLiteral("父表"), {QStringLiteral("ID"), id}, {QStringLiteral("代号"), code})};
        if (otherId != 0) {
            records << session::RecordWithId(QStringLiteral("父表"),
                                             {QStringLiteral("ID"), otherId},
                                             {QStringLiteral("代号"), QStringLiteral("X")});
        }
        bool ran = false;
        qsizetype goneAt = -1;
        const session::WriteUnder result = session::WriteUnderRecords(
            records,
            [&] {
                ran = true;
                gConn.exec(QStringLiteral("INSERT INTO 子表 VALUES ('A', 2)"));
                return session::Wrote(wrote);
            },
            &goneAt);
        QCOMPARE(int(result), outcome);
        QCOMPARE(int(goneAt), gone);
        QCOMPARE(ran, outcome != int(session::WriteUnder::RecordGone));
        QVERIFY(!db::anyTransactionOpen());
        QStringList stored;
        for (const auto& r : gConn.query(QStringLiteral("SELECT 代号, 值 FROM 子表 ORDER BY 值"))) {
            stored << r.text(0) + QLatin1Char('|') + r.text(1);
        }
        QCOMPARE(stored, rows);
    }

    // The window's answer runs after the transaction, one for each way a write does not land.
    void writeUnderRecordAnswersAfterTheTransaction() {
        FixtureDb db;
        db.exec(QStringLiteral("CREATE TABLE 父表 (ID INTEGER PRIMARY KEY, 代号 TEXT)"));
        db.exec(QStringLiteral("INSERT INTO 父表 VALUES (1, 'A')"));
        using session::Wrote;
        const struct {
            qint64 id;
            Wrote wrote;
            const char* answer;
        } cases[] = {{1, Wrote::Yes, ""},
                     {1, Wrote::Refused, "refused"},
                     {1, Wrote::RowGone, "row"},
                     {2, Wrote::Yes, "record"}};
        for (const auto& c : cases) {
            QString answered;
            const auto note = [&](const char* what) {
                return [&answered, what] {
                    QVERIFY(!db::anyTransactionOpen());
                    answered = QString::fromUtf8(what);
                };
            };
            const bool written = session::WriteUnderRecord(
                session::RecordWithId(QStringLiteral("父表"), {QStringLiteral("ID"), c.id},
                                      {QStringLiteral("代号"), QStringLiteral("A")}),
                [&] { return c.wrote; },
                {.recordGone = note("record"), .rowGone = note("row"), .refused = note("refused")});
            QCOMPARE(written, c.wrote == Wrote::Yes && c.id == 1);
            QCOMPARE(answered, QString::fromUtf8(c.answer));
        }
    }

    // The shorter forms: a write of one row answers record gone or row gone; a write that always
    // lands answers record gone only; an answer that does nothing is refused where it is made.
    void shorterFormsAnswerWhatTheirWriteCanGive() {
        FixtureDb db;
        db.exec(QStringLiteral("CREATE TABLE 父表 (ID INTEGER PRIMARY KEY, 代号 TEXT)"));
        db.exec(QStringLiteral("INSERT INTO 父表 VALUES (1, 'A')"));
        const auto record = [](qint64 id) {
            return session::RecordWithId(QStringLiteral("父表"), {QStringLiteral("ID"), id},
                                         {QStringLiteral("代号"), QStringLiteral("A")});
        };
        const struct {
            qint64 id;
            bool rowThere;
            const char* answer;
        } cases[] = {{1, true, ""}, {1, false, "row"}, {2, true, "record"}};
        for (const auto& c : cases) {
            QString answered;
            const bool written = session::WriteUnderRecord(
                record(c.id), [&] { return c.rowThere; },
                session::RowNotWritten{.recordGone = [&] { answered = QStringLiteral("record"); },
                                       .rowGone = [&] { answered = QStringLiteral("row"); }});
            QCOMPARE(written, c.rowThere && c.id == 1);
            QCOMPARE(answered, QString::fromUtf8(c.answer));
        }
        for (const qint64 id : {qint64(1), qint64(2)}) {
            bool ran = false;
            bool gone = false;
            const bool written = session::WriteUnderRecord(
                record(id), [&] { ran = true; }, [&] { gone = true; });
            QCOMPARE(written, id == 1);
            QCOMPARE(ran, id == 1);
            QCOMPARE(gone, id != 1);
        }
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, session::Answer(std::function<void()>()));
    }

    // A delete the design checks first checks the database inside its transaction: a child
    // another console added meanwhile refuses it, and nothing goes.
    void deleteChecksTheDatabaseNotTheWindow() {
        const struct {
            const char* name;
            const char* otherConsole;
            const char* answer;
            QStringList records;
        } cases[] = {
            {"as shown", "", "", {"2|B"}},
            {"a child added meanwhile",
             "INSERT INTO 子表 VALUES ('A', 9)",
             "refused",
             {"1|A", "2|B"}},
            {"renumbered meanwhile",
             "UPDATE 父表 SET 代号 = 'C' WHERE ID = 1",
             "gone",
             {"1|C", "2|B"}},
        };
        for (const auto& c : cases) {
            FixtureDb db;
            db.exec(QStringLiteral("CREATE TABLE 父表 (ID INTEGER PRIMARY KEY, 代号 TEXT)"));
            db.exec(QStringLiteral("CREATE TABLE 子表 (代号 TEXT, 值 INT)"));
            db.exec(QStringLiteral("INSERT INTO 父表 VALUES (1, 'A'), (2, 'B')"));
            if (*c.otherConsole != '\0') {
                db.exec(QString::fromUtf8(c.otherConsole));
            }
            const session::ShownRecord shown =
                session::RecordWithId(QStringLiteral("父表"), {QStringLiteral("ID"), qint64(1)},
                                      {QStringLiteral("代号"), QStringLiteral("A")});
            QString answered;
            const bool deleted = session::DeleteWithRows(
                shown, {},
                {.refuses =
                     [&] {
                         return gConn
                                    .scalar(
                                        QStringLiteral("SELECT COUNT(*) FROM 子表 WHERE 代号 = ?"),
                                        {shown.key.value})
                                    .toInt() > 0;
                     },
                 .refused =
                     [&] {
                         QVERIFY(!db::anyTransactionOpen());
                         answered = QStringLiteral("refused");
                     }},
                [&] { answered = QStringLiteral("gone"); });
            QVERIFY2(deleted == (*c.answer == '\0'), c.name);
            QVERIFY2(answered == QString::fromUtf8(c.answer), c.name);
            QStringList records;
            for (const auto& r :
                 gConn.query(QStringLiteral("SELECT ID, 代号 FROM 父表 ORDER BY ID"))) {
                records << r.text(0) + QLatin1Char('|') + r.text(1);
            }
            QVERIFY2(records == c.records, c.name);
        }
    }

    // Each captured value is compared with its column as the database compares them, alike
    // through the embedded driver and through ODBC: under the column's collation (letter case,
    // character width and trailing blanks count for nothing), a NULL captured matching a NULL
    // stored.
    void stillThereComparesAsTheDatabaseDoes_data() {
        QTest::addColumn<bool>("odbc");
        QTest::addColumn<QVariant>("storedCode");
        QTest::addColumn<QVariant>("storedName");
        QTest::addColumn<QVariant>("shownCode");
        QTest::addColumn<QVariant>("shownName");
        QTest::addColumn<bool>("there");
        const QVariant null(QMetaType::fromType<QString>());
        for (const bool odbc : {false, true}) {
            const auto row = [odbc](const char* name, const QVariant& storedCode,
                                    const QVariant& storedName, const QVariant& shownCode,
                                    const QVariant& shownName, bool there) {
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(
                    odbc ? QStringLiteral("odbc") : QStringLiteral("sqlite"),
                    QString::fromUtf8(name))))
                    << odbc << storedCode << storedName << shownCode << shownName << there;
            };
            row("as shown", "7", "Water", "7", "Water", true);
            row("name NULL as shown", "7", null, "7", null, true);
            row("code NULL as shown", null, "Water", null, "Water", true);
            row("name in other letters' case", "7", "WATER", "7", "Water", true);
            row("code in other letters' case", "a7", "Water", "A7", "Water", true);
            row("code typed in full width", "Ａ７", "Water", "a7", "Water", true);
            row("name with trailing blanks", "7", "Water  ", "7", "Water", true);
            row("name with leading blanks", "7", " Water", "7", "Water", false);
            row("name changed", "7", "Gas", "7", "Water", false);
            row("name given to a NULL", "7", "Water", "7", null, false);
            row("name made NULL", "7", null, "7", "Water", false);
            row("code made NULL", null, "Water", "7", "Water", false);
        }
    }
    void stillThereComparesAsTheDatabaseDoes() {
        QFETCH(bool, odbc);
        QFETCH(QVariant, storedCode);
        QFETCH(QVariant, storedName);
        QFETCH(QVariant, shownCode);
        QFETCH(QVariant, shownName);
        QFETCH(bool, there);
        FixtureDb db;
        db.exec(
            QStringLiteral("CREATE TABLE 项目 (代号 TEXT COLLATE TSQL, 名称 TEXT COLLATE TSQL)"));
        db.exec(QStringLiteral("CREATE TABLE 明细 (值 INT)"));
        db.exec(QStringLiteral("INSERT INTO 项目 VALUES (?, ?)"), {storedCode, storedName});
        if (odbc) {
            db.shareOverOdbc();
        }
        QCOMPARE(gConn.engine() != db::Engine::SQLite, odbc);
        const session::WriteUnder outcome =
            session::WriteUnderRecord({.table = QStringLiteral("项目"),
                                       .alsoHolds = {{QStringLiteral("名称"), shownName}},
                                       .key = {QStringLiteral("代号"), shownCode}},
                                      [] {
                                          gConn.exec(QStringLiteral("INSERT INTO 明细 VALUES (1)"));
                                          return session::Wrote::Yes;
                                      });
        QCOMPARE(outcome, there ? session::WriteUnder::Written : session::WriteUnder::RecordGone);
        QCOMPARE(gConn.scalar(QStringLiteral("SELECT COUNT(*) FROM 明细")).toInt(), there ? 1 : 0);
    }

    // A record deleted with its rows: only while it is as shown, and its rows stay while another
    // record still holds its code.
    void deleteWithRowsTakesTheRowsOfTheRecordShownOnly() {
        const struct {
            const char* name;
            const char* otherConsole;
            bool deleted;
            QStringList records;
            QStringList rows;
        } cases[] = {
            {"as shown", "", true, {"2|B"}, {"B|3"}},
            {"another record holds the code",
             "INSERT INTO 父表 VALUES (3, 'A')",
             true,
             {"2|B", "3|A"},
             {"A|1", "A|2", "B|3"}},
            {"removed and added again",
             "UPDATE 父表 SET ID = 4 WHERE ID = 1",
             false,
             {"2|B", "4|A"},
             {"A|1", "A|2", "B|3"}},
            {"renumbered",
             "UPDATE 父表 SET 代号 = 'C' WHERE ID = 1",
             false,
             {"1|C", "2|B"},
             {"A|1", "A|2", "B|3"}},
        };
        for (const auto& c : cases) {
            FixtureDb db;
            db.exec(QStringLiteral("CREATE TABLE 父表 (ID INTEGER PRIMARY KEY, 代号 TEXT)"));
            db.exec(QStringLiteral("CREATE TABLE 子表 (代号 TEXT, 值 INT)"));
            db.exec(QStringLiteral("INSERT INTO 父表 VALUES (1, 'A'), (2, 'B')"));
            db.exec(QStringLiteral("INSERT INTO 子表 VALUES ('A', 1), ('A', 2), ('B', 3)"));
            if (*c.otherConsole != '\0') {
                db.exec(QString::fromUtf8(c.otherConsole));
            }
            int gone = 0;
            const bool deleted = session::DeleteWithRows(
                session::RecordWithId(QStringLiteral("父表"), {QStringLiteral("ID"), qint64(1)},
                                      {QStringLiteral("代号"), QStringLiteral("A")}),
                {{QStringLiteral("子表"), QStringLiteral("代号")}}, [&] {
                    QVERIFY(!db::anyTransactionOpen());
                    ++gone;
                });
            QVERIFY2(deleted == c.deleted, c.name);
            QVERIFY2(gone == (c.deleted ? 0 : 1), c.name);
            QStringList records;
            for (const auto& r :
                 gConn.query(QStringLiteral("SELECT ID, 代号 FROM 父表 ORDER BY ID"))) {
                records << r.text(QStringLiteral("ID")) + QLatin1Char('|') +
                               r.text(QStringLiteral("代号"));
            }
            QStringList rows;
            for (const auto& r :
                 gConn.query(QStringLiteral("SELECT 代号, 值 FROM 子表 ORDER BY 值"))) {
                rows << r.text(QStringLiteral("代号")) + QLatin1Char('|') +
                            r.text(QStringLiteral("值"));
            }
            QVERIFY2(records == c.records, c.name);
            QVERIFY2(rows == c.rows, c.name);
        }
    }

    // A window opened for a code captures the identity stored under it then, once: a record
    // added again under that code later is another record.
    void captureByCodeHoldsTheRecordShown() {
        FixtureDb db;
        db.exec(QStringLiteral("CREATE TABLE 父表 (ID INTEGER PRIMARY KEY, 代号 TEXT)"));
        db.exec(QStringLiteral("INSERT INTO 父表 VALUES (5, 'A')"));
        const session::ShownRecord shown =
            session::CaptureByCode(QStringLiteral("父表"), QStringLiteral("ID"),
                                   QStringLiteral("代号"), QStringLiteral("A"));
        QCOMPARE(shown.id(), qint64(5));
        QCOMPARE(session::CaptureByCode(QStringLiteral("父表"), QStringLiteral("ID"),
                                        QStringLiteral("代号"), QStringLiteral("Z"))
                     .id(),
                 qint64(0));
        db.exec(QStringLiteral("DELETE FROM 父表"));
        db.exec(QStringLiteral("INSERT INTO 父表 VALUES (6, 'A')"));
        QCOMPARE(session::WriteUnderRecord(shown, [] { return session::Wrote::Yes; }),
                 session::WriteUnder::RecordGone);
    }

    void reopenConnectionKeepsWorking() {
        FixtureDb db;
        db.addOrganization();
        ReopenConnection();
        QCOMPARE(gConn.scalar("SELECT count(*) FROM 员工档案").toInt(), 3);
    }

    void connectionStringFromSettings_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("privateFile");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("warned");
        QTest::newRow("no server: embedded")
            << "" << true << "Provider=SQLite;Data Source=" << false;
        QTest::newRow("private file keeps the password")
            << "db1" << true
            << "Provider=SQLOLEDB.1;Password='p;w';Persist Security Info=False;User ID='sa';"
               "Initial Catalog='物业';Data Source='db1'"
            << false;
        QTest::newRow("readable file drops the password")
            << "db1" << false
            << "Provider=SQLOLEDB.1;Password='';Persist Security Info=False;User ID='sa';"
               "Initial Catalog='物业';Data Source='db1'"
            << true;
    }
    void connectionStringFromSettings() {
        QFETCH(QString, server);
        QFETCH(bool, privateFile);
        QFETCH(QString, expected);
        QFETCH(bool, warned);
        const QString file = testsupport::writeDbSettings(server, "sa", "p;w", "物业");
        QFile::setPermissions(
            file, privateFile ? (QFile::ReadOwner | QFile::WriteOwner)
                              : (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        InteractionScript script;
        if (warned) {
            script.expectMessage(QStringLiteral("密码不予使用"));
        }
        const QString got = ConnectionStringFromSettings();
        QFile::remove(file);
        if (expected.startsWith(QLatin1String("Provider=SQLite"))) {
            QCOMPARE(got, EmbeddedConnectionString());
        } else {
            QCOMPARE(got, expected);
        }
    }

    // No value of the settings can end its attribute or add one: each reads back whole.
    void connectionStringKeepsEachSettingWhole_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        const QStringList values = {"O'Brien",    "a;Provider=SQLite", "x';Data Source='evil",
                                    "\"quoted\"", "  blanks  ",        "{braced}",
                                    "物业=1"};
        for (const char* key : {"Svr", "UID", "PWD", "DBname"}) {
            for (const QString& v : values) {
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(key, v))) << key << v;
            }
        }
    }
    void connectionStringKeepsEachSettingWhole() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        const auto pick = [&](const char* k, const QString& otherwise) {
            return key == QLatin1String(k) ? value : otherwise;
        };
        const QString file = testsupport::writeDbSettings(
            pick("Svr", "db1"), pick("UID", "sa"), pick("PWD", "pw"), pick("DBname", "demo"));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        const QMap<QString, QString> keys =
            db::parseConnectionString(ConnectionStringFromSettings());
        QFile::remove(file);
        QCOMPARE(keys.value("provider"), QStringLiteral("SQLOLEDB.1"));
        QCOMPARE(keys.value("data source"), pick("Svr", "db1"));
        QCOMPARE(keys.value("user id"), pick("UID", "sa"));
        QCOMPARE(keys.value("password"), pick("PWD", "pw"));
        QCOMPARE(keys.value("initial catalog"), pick("DBname", "demo"));
        QCOMPARE(keys.size(), 6);
    }

    // Every kind of failure that escapes a handler shows its number, a blank and its text.
    void untrappedFailureIsShownAndTheProgramGoesOn_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("database") << 0 << QStringLiteral("208 对象名 'x' 无效。");
        QTest::newRow("bad index") << 1 << QStringLiteral("9 Subscript out of range");
        QTest::newRow("bad argument") << 2 << QStringLiteral("5 Invalid property value");
        QTest::newRow("other") << 3 << QStringLiteral("0 磁盘已满");
        QTest::newRow("not an exception object") << 4 << QStringLiteral("0 未知错误");
    }
    void untrappedFailureIsShownAndTheProgramGoesOn() {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        QPushButton button;
        int clicks = 0;
        QObject::connect(&button, &QPushButton::clicked, [&clicks, kind] {
            ++clicks;
            switch (kind) {
                case 0:
                    throw db::DbError(208, QStringLiteral("对象名 'x' 无效。"));
                case 1:
                    throw std::out_of_range("Subscript out of range");
                case 2:
                    throw std::invalid_argument("Invalid property value");
                case 3:
                    throw std::runtime_error("磁盘已满");
                default:
                    throw 42;
            }
        });
        InteractionScript script;
        script.expectMessage(shown).expectMessage(shown);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(script.messages().front().text, shown);
        QCOMPARE(script.messages().front().icon, ui::Icon::Critical);
        QCOMPARE(script.messages().front().title, platform::exeName());
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks, 2);
    }

    void scriptCatchesAnUnexpectedBox() {
        InteractionScript script;
        script.setFailOnUnexpected(false);
        script.expectMessage(QStringLiteral("确认"), ui::Answer::Yes);
        QCOMPARE(ui::MsgBox(QStringLiteral("另一个问题"), ui::Buttons::YesNo), ui::Answer::No);
        QCOMPARE(script.unexpected().size(), 1);
        QVERIFY2(script.unexpected().front().contains(QStringLiteral("另一个问题")),
                 qPrintable(script.unexpected().front()));
        QCOMPARE(ui::MsgBox(QStringLiteral("请确认"), ui::Buttons::YesNo), ui::Answer::Yes);
        QCOMPARE(script.pending(), 0);
    }
};

QELMORA_TEST_SUITE(TestSessionHelpers)
#include "tst_session_helpers.moc"
