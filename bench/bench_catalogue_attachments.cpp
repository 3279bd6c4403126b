// Upload and view of a 50 MB sample attachment in the document catalogue, against the same
// blob read with QSqlQuery alone (and the upload also against the file read and inserted with
// QSqlQuery alone). Each should cost at most 2 times its baseline.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

#include "documents/document_catalogue.h"
#include "platform/flex_grid.h"
#include "platform/interaction.h"
#include "ratio_reporter.h"
#include "session/shared_connection.h"

namespace {

constexpr int kBytes = 50 * 1024 * 1024;

// Answers every box and opens nothing.
class NoDesktop : public ui::Handler {
public:
    ui::Answer message(const ui::MessageCall&) override { return ui::Answer::Ok; }
    QString input(const QString&, const QString&, const QString&) override { return {}; }
    QString file(const ui::FileDialogCall&) override { return {}; }
    bool font(QFont&) override { return false; }
    bool openWithProgram(const QString&) override { return true; }
    bool openWebAddress(const QString&) override { return true; }
    void beep(int, int) override {}
    void endProgram() override {}
};

// One document with one 50 MB attachment, the window showing it, and the file on disk.
struct Fixture {
    QTemporaryDir dir;
    QString file;
    NoDesktop desktop;
    std::unique_ptr<FrmXZ文件类型及名称设置> window;

    Fixture() {
        ui::setHandler(&desktop);
        gConn.open(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath("bench.db"));
        QByteArray bytes(kBytes, '\0');
        char* data = bytes.data();
        for (unsigned i = 0; i < kBytes; ++i) {
            data[i] = static_cast<char>((i * 7919u) >> 3);
        }
        file = dir.filePath("sample.doc");
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        gConn.exec(
            QStringLiteral("INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('01', '公文')"));
        const qint64 doc = gConn.insert(
            QStringLiteral("INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 公用) "
                           "VALUES ('A1', '发文', '01', '多级', 1)"));
        gConn.exec(QStringLiteral("INSERT INTO XZ文件附件模板 (ID, 行政文件ID, 文件编号, 模板标题, "
                                  "模板文件类型, 模板内容) VALUES (1, ?, 'A1', '范本', 'doc', ?)"),
                   {doc, bytes});
        window = std::make_unique<FrmXZ文件类型及名称设置>();
        window->Load();
        window->MSFlexGrid1->setRow(1);
        emit window->MSFlexGrid1->Click();
        window->MSFlexGrid2->setRow(1);
        emit window->MSFlexGrid2->Click();
    }
    ~Fixture() {
        window.reset();
        gConn.close();
        ui::setHandler(nullptr);
    }

    // Drops the attachments a run added, outside the timing.
    void dropAdded() { gConn.exec(QStringLiteral("DELETE FROM XZ文件附件模板 WHERE ID > 1")); }
};

std::unique_ptr<Fixture> theFixture;

Fixture& fixture() {
    if (!theFixture) {
        theFixture = std::make_unique<Fixture>();
    }
    return *theFixture;
}

void BM_RawRead(benchmark::State& state) {
    fixture();
    for (auto _ : state) {
        QSqlQuery q(gConn.database());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT 模板内容 FROM XZ文件附件模板 WHERE ID = 1"));
        q.exec();
        q.next();
        QByteArray bytes = q.value(0).toByteArray();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}

void BM_View(benchmark::State& state) {
    Fixture& f = fixture();
    f.window->MSFlexGrid3->setRow(1);
    emit f.window->MSFlexGrid3->Click();
    for (auto _ : state) {
        f.window->Command14->click();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}

void BM_RawUpload(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        QFile file(f.file);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        QSqlQuery q(gConn.database());
        q.prepare(
            QStringLiteral("INSERT INTO XZ文件附件模板 (行政文件ID, 文件编号, 模板标题, "
                           "模板文件类型, 模板内容) VALUES (1, 'A1', '范本', 'doc', ?)"));
        q.addBindValue(bytes);
        q.exec();
        state.PauseTiming();
        f.dropAdded();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}

void BM_Upload(benchmark::State& state) {
    Fixture& f = fixture();
    f.window->Command11->click();
    for (auto _ : state) {
        f.window->Text6->setText(QStringLiteral("范本"));
        f.window->Combo1->setEditText(QStringLiteral("doc"));
        f.window->Text5->setText(f.file);
        f.window->Command10->click();
        state.PauseTiming();
        f.dropAdded();
        state.ResumeTiming();
    }
    f.window->Command11->click();
    state.SetBytesProcessed(state.iterations() * kBytes);
}

BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_View)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawUpload)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Upload)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The window is made of widgets; the benchmark runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The copies that 查看 writes go to a cache of the run's own.
    const QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({{"BM_View", "BM_RawRead", "查看 / raw read", 2.0},
                            {"BM_Upload", "BM_RawRead", "上传 / raw read", 2.0},
                            {"BM_Upload", "BM_RawUpload", "上传 / raw insert", 2.0}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    theFixture.reset();
    return 0;
}
