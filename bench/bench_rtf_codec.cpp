/*
 * Builds one formatted-text template and times the RTF codec on it. A generator grows a
 * QTextDocument paragraph by paragraph until its RTF reaches about a million characters, then
 * encodes it as stored bytes. stored(), readDocument() and paragraphs() each keep their result in
 * a function-local static, so only the first caller pays for it and every benchmark works on the
 * same document. Each benchmark reports throughput against the stored byte size. This makes the
 * rates, and the ratios RatioReporter prints against its limits, compare equal amounts of input.
 */
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <utility>
#include <vector>

#include "platform/rtf_codec.h"
#include "platform/template_pages.h"
#include "ratio_reporter.h"

// Reading the RTF text of a stored formatted-text template of about 1 MB, against building the
// same document with no parsing at all and against Qt's own HTML import of it: each starts from
// its text or its pieces in memory. Writing it to stored bytes, against only decoding those
// bytes to text.

namespace {

QByteArray makeStoredTemplate() {
    QTextDocument doc;
    QTextCursor c(&doc);
    const QString families[] = {QStringLiteral("宋体"), QStringLiteral("微软雅黑"),
                                QStringLiteral("Arial")};
    const QColor colours[] = {QColor(192, 0, 0), QColor(0, 0, 192), QColor(0, 128, 0)};
    QString rtf;
    // The condition sees only the last RTF written, which is refreshed every 200 paragraphs, so
    // the document grows in steps of 200. It stops at the first multiple of 200 paragraphs whose
    // RTF has reached 1,000,000 characters.
    for (int i = 0; rtf.size() < 1'000'000; ++i) {
        QTextBlockFormat block;
        // Paragraph i takes alignment i % 3: 0 left, 1 centre, 2 right. Neighbouring paragraphs
        // therefore always differ and the writer has to emit a paragraph format for each.
        block.setAlignment(i % 3 == 0   ? Qt::AlignLeft
                           : i % 3 == 1 ? Qt::AlignHCenter
                                        : Qt::AlignRight);
        // A new QTextDocument already holds one empty block. The first paragraph formats that
        // block instead of inserting a new one, so the document does not start with an empty
        // paragraph.
        if (i > 0) {
            c.insertBlock(block);
        } else {
            c.setBlockFormat(block);
        }
        // Each of the four runs differs from its neighbour in family, size, weight, underline or
        // colour, so every run needs its own character format. Run 3 also carries the protected
        // property, so that property goes through the writer and the reader too.
        for (int run = 0; run < 4; ++run) {
            QTextCharFormat f;
            f.setFontFamilies({families[(i + run) % 3]});
            f.setFontPointSize(10.5 + run);
            f.setFontWeight(run == 1 ? QFont::Bold : QFont::Normal);
            f.setFontUnderline(run == 2);
            f.setForeground(colours[(i + run) % 3]);
            if (run == 3) {
                f.setProperty(platform::rtf::kProtected, true);
            }
            // The text mixes Chinese characters with braces and a backslash, which RTF must
            // escape. Every run therefore exercises escaping in both directions.
            c.insertText(QStringLiteral("第%1段，关于办理文件的通知 {正文} \\ text ").arg(i), f);
        }
        // Writing the whole document after every paragraph would make the generator quadratic.
        // Refreshing at every 200th paragraph keeps the cost of the size check small.
        if (i % 200 == 199) {
            rtf = platform::rtf::write(doc);
        }
    }
    return platform::pages::toStoredText(platform::rtf::write(doc));
}

const QByteArray& stored() {
    // Initialised once, on the first call; the generator runs at most once per process.
    static const QByteArray bytes = makeStoredTemplate();
    return bytes;
}

QTextDocument& readDocument() {
    static QTextDocument doc;
    // The first caller parses the stored bytes into the static document; later callers get the
    // same document without reading again.
    if (doc.isEmpty()) {
        platform::rtf::read(platform::pages::fromStoredText(stored()), doc);
    }
    return doc;
}

// The read document taken apart: each paragraph's formats and its runs, ready to insert.
struct Paragraph {
    QTextBlockFormat block;
    // The block's own character format, passed back to insertBlock so the paragraph mark keeps it.
    QTextCharFormat mark;
    std::vector<std::pair<QString, QTextCharFormat>> runs;
};

const std::vector<Paragraph>& paragraphs() {
    static const std::vector<Paragraph> all = [] {
        std::vector<Paragraph> out;
        const QTextDocument& doc = readDocument();
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            Paragraph p{b.blockFormat(), b.charFormat(), {}};
            // Each fragment is a maximal run of text with one character format, so the runs here
            // are exactly the formatted pieces the reader produced.
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                p.runs.emplace_back(it.fragment().text(), it.fragment().charFormat());
            }
            out.push_back(std::move(p));
        }
        return out;
    }();
    return all;
}

void BM_DecodeStored(benchmark::State& state) {
    for (auto _ : state) {
        QString text = platform::pages::fromStoredText(stored());
        benchmark::DoNotOptimize(text);
    }
    // Every benchmark counts the stored byte size, whatever it actually processed, so all the
    // rates share one unit.
    state.SetBytesProcessed(state.iterations() * stored().size());
}

void BM_ReadTemplate(benchmark::State& state) {
    // Decoding happens before the loop, so only parsing into a fresh document is timed.
    const QString rtf = platform::pages::fromStoredText(stored());
    for (auto _ : state) {
        QTextDocument doc;
        platform::rtf::read(rtf, doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * stored().size());
}

// The floor of reading: the same document put in through a cursor, as the reader puts it in.
void BM_BuildDocument(benchmark::State& state) {
    const std::vector<Paragraph>& all = paragraphs();
    for (auto _ : state) {
        QTextDocument doc;
        // With undo off and all inserts in one edit block, the floor records no undo history and
        // the edits are grouped into a single change.
        doc.setUndoRedoEnabled(false);
        QTextCursor c(&doc);
        c.beginEditBlock();
        bool first = true;
        for (const Paragraph& p : all) {
            // As in the generator, the first paragraph formats the block the new document already
            // has.
            if (first) {
                c.setBlockFormat(p.block);
                first = false;
            } else {
                c.insertBlock(p.block, p.mark);
            }
            for (const auto& [text, format] : p.runs) {
                c.insertText(text, format);
            }
        }
        c.endEditBlock();
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * stored().size());
}

// The peer: Qt's own import of the same document written as HTML.
void BM_ImportHtml(benchmark::State& state) {
    // The HTML is produced once from the read document, outside the loop, so only Qt's import is
    // timed.
    const QString html = readDocument().toHtml();
    for (auto _ : state) {
        QTextDocument doc;
        doc.setHtml(html);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * stored().size());
}

void BM_WriteTemplate(benchmark::State& state) {
    const QTextDocument& doc = readDocument();
    for (auto _ : state) {
        // Both the RTF writer and the encoding into stored bytes fall inside the timed span.
        // BM_DecodeStored times the reverse of that encoding, so it is the denominator for
        // writing.
        QByteArray bytes = platform::pages::toStoredText(platform::rtf::write(doc));
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * stored().size());
}

}  // namespace

BENCHMARK(BM_DecodeStored)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTemplate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportHtml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteTemplate)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(
        {{"BM_ReadTemplate", "BM_BuildDocument", "read RTF / build the same document", 1.5},
         {"BM_ReadTemplate", "BM_ImportHtml", "read RTF / Qt's HTML import", 0.25},
         {"BM_WriteTemplate", "BM_DecodeStored", "write RTF / decode bytes", 10.0}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
