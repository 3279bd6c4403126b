// The seal listing over 2,000 seals with 200 KB pictures, against a raw read of the listed
// columns with QSqlQuery. The listing should cost at most 3 times the raw read.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QTemporaryDir>
#include <memory>

#include "platform/flex_grid.h"
#include "ratio_reporter.h"
#include "raw_read.h"
#include "seals/seal_register.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"

namespace {

// Seals are spread round-robin over kDepartments × kPostsPerDepartment = 100 posts.
constexpr int kSeals = 2000;
constexpr int kDepartments = 20;
constexpr int kPostsPerDepartment = 5;
// kListing leaves the picture column out. The 200 KB pictures only make each seal row large in the
// file, which both sides of the comparison must read past.
constexpr int kPictureBytes = 200 * 1024;

// The listing's statement with "显示已终止使用的印章设置" ticked and no other filter.
const QString kListing = QStringLiteral(
    "SELECT XZ印章设置.ID, 编号, 名称, 宽度, 高度, 部门, 岗位, XZ印章设置.作废日期, "
    "XZ印章设置.作废原因, 已销毁, 销毁日期, 销毁人, 职能部门名称, 岗位名称, 姓名"
    " From XZ印章设置 Inner Join 职能部门New On 部门=职能部门New.职能部门编号"
    " Inner Join 岗位信息New On XZ印章设置.岗位=岗位信息New.岗位代号"
    " Left Join 员工档案 On 岗位信息New.工号=员工档案.工号 Order By 部门");

QString dept(int i) {
    return QStringLiteral("D%1").arg(i, 2, 10, QLatin1Char('0'));
}
QString post(int i) {
    return QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'));
}

// Departments with posts and their holders; every tenth seal stopped.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<frm印章设置> window;

    Fixture() {
        gConn.open(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath("bench.db"));
        db::Transaction tx(gConn);
        for (int d = 0; d < kDepartments; ++d) {
            gConn.exec(QStringLiteral("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, "
                                      "显示协调位置) VALUES (?, ?, ?)"),
                       {dept(d), QStringLiteral("部门%1").arg(d), d});
        }
        // Post p belongs to department p % 20; for example, post 23 is P023 in D03.
        const int posts = kDepartments * kPostsPerDepartment;
        for (int p = 0; p < posts; ++p) {
            const QString holder = QStringLiteral("E%1").arg(p);
            gConn.exec(QStringLiteral("INSERT INTO 员工档案 (工号, 姓名) VALUES (?, ?)"),
                       {holder, QStringLiteral("员工%1").arg(p)});
            gConn.exec(QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, "
                                      "工号) VALUES (?, ?, ?, ?)"),
                       {post(p), QStringLiteral("岗位%1").arg(p), dept(p % kDepartments), holder});
        }
        // The picture bytes come from a fixed formula, so every run builds an identical database.
        QByteArray picture(kPictureBytes, '\0');
        for (int i = 0; i < kPictureBytes; ++i) {
            picture[i] = static_cast<char>((i * 7919) >> 3);
        }
        for (int s = 0; s < kSeals; ++s) {
            // Seal s sits on post s % 100 and names that post's own department, so both inner
            // joins in kListing keep every seal. Seals with s % 10 == 0 get a stop date and
            // reason; the others pass an empty text to textOrNull.
            const int p = s % posts;
            gConn.exec(
                QStringLiteral("INSERT INTO XZ印章设置 (编号, 名称, 文件, 高度, 宽度, 部门, "
                               "岗位, 作废日期, 作废原因) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {QStringLiteral("C%1").arg(s, 14, 10, QLatin1Char('0')),
                 QStringLiteral("印章%1").arg(s), picture, 4.2, 4.0, dept(p % kDepartments),
                 post(p), textOrNull(s % 10 == 0 ? QStringLiteral("2025-01-01") : QString()),
                 textOrNull(s % 10 == 0 ? QStringLiteral("遗失") : QString())});
        }
        tx.commit();
        window = std::make_unique<frm印章设置>();
        // Ticked before any listing is run, so 印章列表 issues the statement with stopped seals
        // included, the same statement kListing holds.
        window->Check3->setChecked(true);
    }
    // The window goes before the connection it reads through is closed.
    ~Fixture() {
        window.reset();
        gConn.close();
    }
};

// Made on first use and gone before the application object is.
std::unique_ptr<Fixture> theFixture;

// Made by whichever benchmark runs first, before its timed loop starts.
Fixture& fixture() {
    if (!theFixture) {
        theFixture = std::make_unique<Fixture>();
    }
    return *theFixture;
}

void BM_RawQSqlQuery(benchmark::State& state) {
    fixture();
    for (auto _ : state) {
        // 15 is the number of columns kListing selects, so every column of every row is read.
        benchmark::DoNotOptimize(readRaw(gConn.database(), kListing, 15));
    }
    state.SetItemsProcessed(state.iterations() * kSeals);
}

void BM_SealListing(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        f.window->印章列表();
        benchmark::DoNotOptimize(f.window->MSFlexGrid1->Rows());
    }
    // The grid's row count less one, its first row not being a seal; this is expected to be 2,000
    // when every seal is listed.
    state.counters["rows"] = f.window->MSFlexGrid1->Rows() - 1;
    state.SetItemsProcessed(state.iterations() * kSeals);
}

BENCHMARK(BM_RawQSqlQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SealListing)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The window is made of widgets; the benchmark runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("BM_SealListing", "BM_RawQSqlQuery", "印章列表 / raw QSqlQuery", 3.0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The window is a widget, so it must be destroyed while the QApplication still exists.
    theFixture.reset();
    return 0;
}
