/*
 * Round-trip and reading tests for the platform RTF codec. The tests build QTextDocuments from
 * small Para/Run descriptions and write them to RTF. They read the RTF back and compare both sides
 * as describe() strings, so every expectation is a readable line like left:"text"[family size
 * flags]. Further rows read hand-written RTF in two header styles, malformed and deeply nested
 * input, and raw code-page bytes, check that Chinese text renders with real glyphs, and check that
 * each supported code page has a decoder. Results depend on fragment formats, block alignment and
 * the dropped flag of read().
 */
#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QStringDecoder>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <functional>

#include "platform/rtf_codec.h"
#include "suite.h"

namespace {

using platform::rtf::kProtected;

// One run of text with its format, written as the tests write expectations:
// "text" then the attributes that differ from plain: [宋体 10.5 b i u #ff0000 p].
struct Run {
    // Text of the run, written as one fragment with a single format.
    QString text;
    // Default family and size differ from build()'s document default font, so every run states its
    // font explicitly and a lost format shows up as a changed family or size.
    QString family = QStringLiteral("宋体");
    double points = 10.5;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // An invalid colour means no foreground is set at all, which describe() prints as no colour.
    QColor colour;
    // Maps to the kProtected character property, printed as the " p" flag.
    bool protect = false;
};

struct Para {
    // Only the horizontal alignment is compared, through alignName().
    Qt::Alignment align = Qt::AlignLeft;
    QList<Run> runs;
};

using Doc = QList<Para>;

// Maps an alignment to the word used in expected lines. Bits outside the horizontal mask are
// dropped first, and anything not centre, justify or right, including zero, reads as left.
QString alignName(Qt::Alignment a) {
    a &= Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter) {
        return QStringLiteral("centre");
    }
    if (a & Qt::AlignJustify) {
        return QStringLiteral("justify");
    }
    if (a & Qt::AlignRight) {
        return QStringLiteral("right");
    }
    return QStringLiteral("left");
}

// Formats one run as "text"[family size flags], e.g. bold 宋体 at 10.5 gives "粗体"[宋体 10.5 b]. Flags
// always come in the order b i u colour p, so both describe() overloads produce identical strings
// for equal formats.
QString describeRun(const QString& text, const QString& family, double points, bool b, bool i,
                    bool u, const QColor& colour, bool p) {
    // The two-argument arg() fills %1 and %2 in one pass, so a % in the text is not substituted
    // again. The following arg() fills %3 with the size, where 12 prints as "12" and 10.5 as
    // "10.5".
    QString d = QStringLiteral("\"%1\"[%2 %3").arg(text, family).arg(points);
    if (b) {
        d += QStringLiteral(" b");
    }
    if (i) {
        d += QStringLiteral(" i");
    }
    if (u) {
        d += QStringLiteral(" u");
    }
    if (colour.isValid()) {
        // colour.name() gives the lowercase #rrggbb form used in the expectations.
        d += QLatin1Char(' ') + colour.name();
    }
    if (p) {
        d += QStringLiteral(" p");
    }
    return d + QLatin1Char(']');
}

// What a reader sees of a document: each paragraph's alignment and its runs with their
// formats, equal neighbouring runs joined.
QStringList describe(const QTextDocument& doc) {
    // Describes a document as read back: one line per block, with neighbouring fragments whose
    // formats print the same merged into one run.
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QStringList runs;
        // lastFormat is a run description with \x01 in the text slot. Comparing these templates
        // compares formats only, and the text is joined separately in lastText.
        QString lastFormat;
        QString lastText;
        auto flush = [&] {
            if (!lastText.isEmpty()) {
                // replace() works in place, so it runs on a copy and lastFormat stays the template
                // that later fragments compare against. Empty text is never emitted, so an empty
                // block yields just "left:".
                runs << QString(lastFormat).replace(QChar(1), lastText);
            }
            lastText.clear();
        };
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QStringList families = f.fontFamilies().toStringList();
            const QString family =
                families.isEmpty() ? doc.defaultFont().family() : families.first();
            const double points = f.hasProperty(QTextFormat::FontPointSize)
                                      ? f.fontPointSize()
                                      : doc.defaultFont().pointSizeF();
            const QColor colour =
                f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor();
            QString format =
                describeRun(QStringLiteral("\x01"), family, points, f.fontWeight() > QFont::Medium,
                            f.fontItalic(), f.fontUnderline(), colour, f.boolProperty(kProtected));
            if (format != lastFormat) {
                flush();
                lastFormat = format;
            }
            lastText += it.fragment().text();
        }
        // Emits the last run of the block, which no format change has flushed.
        flush();
        out << alignName(b.blockFormat().alignment()) + QLatin1Char(':') + runs.join(u' ');
    }
    return out;
}

// Describes the expected Doc without merging. A Doc with two equal neighbouring runs therefore
// never matches the merged document side, and writtenTextReadsBackTheSame catches that at its
// first compare.
QStringList describe(const Doc& doc) {
    QStringList out;
    for (const Para& p : doc) {
        QStringList runs;
        for (const Run& r : p.runs) {
            runs << describeRun(r.text, r.family, r.points, r.bold, r.italic, r.underline, r.colour,
                                r.protect);
        }
        out << alignName(p.align) + QLatin1Char(':') + runs.join(u' ');
    }
    return out;
}

// Builds a document from a Doc, giving each run a fully explicit character format.
void build(const Doc& doc, QTextDocument& out) {
    out.clear();
    // The default font differs from the Run defaults, so a run that silently loses its family or
    // size falls back to something visibly different.
    out.setDefaultFont(QFont(QStringLiteral("微软雅黑"), 10));
    QTextCursor c(&out);
    bool first = true;
    for (const Para& p : doc) {
        QTextBlockFormat block;
        block.setAlignment(p.align);
        // The first paragraph reuses the block an empty document already has; later ones insert a
        // new block. Otherwise the document would start with an extra empty paragraph.
        if (first) {
            c.setBlockFormat(block);
            first = false;
        } else {
            c.insertBlock(block);
        }
        for (const Run& r : p.runs) {
            QTextCharFormat f;
            f.setFontFamilies({r.family});
            f.setFontPointSize(r.points);
            f.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
            f.setFontItalic(r.italic);
            f.setFontUnderline(r.underline);
            // Foreground and kProtected are set only when wanted, so their absence stays absent on
            // the describe() side.
            if (r.colour.isValid()) {
                f.setForeground(r.colour);
            }
            if (r.protect) {
                f.setProperty(kProtected, true);
            }
            c.insertText(r.text, f);
        }
    }
}

// A run with all default formats.
Run text(const QString& t) {
    Run r;
    r.text = t;
    return r;
}
// Takes the run by value, applies the change and returns the copy, so a data row can tweak one
// attribute inline.
Run with(Run r, const std::function<void(Run&)>& change) {
    change(r);
    return r;
}

// A document in the form a rich-text box writes it: a Chinese font table, then the body.
QString boxRtf(const QString& body) {
    // Font 0 is a charset-134 font whose name is written as code-page bytes, and font 1 is a Latin
    // font. Colour 0 is the empty automatic entry, with red as \cf1 and blue as \cf2. No \fs is
    // given, so text sizes start at the RTF default of 24 half-points, which is 12 points.
    return QStringLiteral(
               "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052{\\fonttbl{\\f0\\fnil"
               "\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}{\\f1\\fswiss\\fcharset0 Arial;}}\r\n"
               "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
               "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n") +
           body + QStringLiteral("\r\n}\r\n");
}

// A document in the form other word processors write it: Latin fonts for the regular
// properties, a Chinese font for double-byte text, paragraphs that give each set its font.
QString processorRtf(const QString& body) {
    // Font 3 is the default Latin font, font 2 a charset-134 double-byte font and font 4 a
    // complex-script font. The opening paragraph selects \loch\f3, \hich\af3 and \dbch\af2, all at
    // size 24, so unchanged text is 12 points. The body follows \langfe2052 directly, so each body
    // starts with a brace or backslash.
    return QStringLiteral(
               "{\\rtf1\\ansi\\deff3\\adeflang1025\r\n{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 "
               "Times New Roman;}{\\f1\\froman\\fprq2\\fcharset2 Symbol;}{\\f2\\fnil\\fprq2"
               "\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}{\\f3\\fswiss\\fprq2\\fcharset0 Liberation "
               "Sans;}{\\f4\\fnil\\fprq2\\fcharset0 Lohit Devanagari;}}\r\n"
               "{\\colortbl;\\red0\\green0\\blue0;}\r\n"
               "{\\stylesheet{\\s0\\snext0\\rtlch\\af4\\afs24\\alang1081 \\ltrch\\hich\\af3"
               "\\loch\\f3\\fs24\\lang1033\\dbch\\af2\\langfe2052 Normal;}}\r\n"
               "\\formshade\\paperh16838\\paperw11906\\sectd\\sbknone\\pgndec\r\n"
               "\\pard\\plain \\s0\\ql\\widctlpar\\ltrpar\\cf0\\rtlch\\af4\\afs24\\alang1081 "
               "\\ltrch\\hich\\af3\\loch\\f3\\fs24\\lang1033\\dbch\\af2\\afs24\\langfe2052") +
           body + QStringLiteral("\r\n\\par }");
}

// Builds one expected paragraph line in describe() form, left-aligned unless told otherwise.
QString line(const QString& runs, const QString& align = QStringLiteral("left")) {
    return align + QLatin1Char(':') + runs;
}

}  // namespace

// Lets QTest data columns and QFETCH carry a Doc.
Q_DECLARE_METATYPE(Doc)

class RtfCodecTest : public QObject {
    Q_OBJECT

private slots:
    // Each row stresses one format or character case that the writer must encode and the reader
    // must restore exactly.
    void writtenTextReadsBackTheSame_data() {
        QTest::addColumn<Doc>("doc");
        const QColor red(255, 0, 0);
        const QColor teal(0, 192, 192);
        const QColor grey(224, 224, 224);
        auto bold = [](Run& r) { r.bold = true; };
        QTest::newRow("plain") << Doc{{Qt::AlignLeft, {text("正文")}}};
        QTest::newRow("bold") << Doc{{Qt::AlignLeft, {text("a"), with(text("粗体"), bold)}}};
        QTest::newRow("italic") << Doc{
            {Qt::AlignLeft, {with(text("斜体"), [](Run& r) { r.italic = true; }), text("x")}}};
        QTest::newRow("underline")
            << Doc{{Qt::AlignLeft, {with(text("下划线"), [](Run& r) { r.underline = true; })}}};
        QTest::newRow("protected") << Doc{
            {Qt::AlignLeft,
             {text("可改"), with(text("保护文字"), [](Run& r) { r.protect = true; }), text("尾")}}};
        QTest::newRow("all attributes at once")
            << Doc{{Qt::AlignLeft, {with(text("全部"), [&](Run& r) {
                        r.bold = r.italic = r.underline = r.protect = true;
                        r.colour = red;
                        r.points = 22;
                        r.family = QStringLiteral("微软雅黑");
                    })}}};
        QTest::newRow("sizes") << Doc{{Qt::AlignLeft,
                                       {with(text("小"), [](Run& r) { r.points = 9; }),
                                        with(text("五号"), [](Run& r) { r.points = 10.5; }),
                                        with(text("大"), [](Run& r) { r.points = 36; })}}};
        QTest::newRow("fonts") << Doc{
            {Qt::AlignLeft,
             {text("宋"), with(text("雅黑"), [](Run& r) { r.family = QStringLiteral("微软雅黑"); }),
              with(text("Latin"), [](Run& r) { r.family = QStringLiteral("Arial"); })}}};
        // Red appears twice with other colours and an automatic run between, so both must come
        // back as the same colour.
        QTest::newRow("palette colours")
            << Doc{{Qt::AlignLeft,
                    {with(text("红"), [&](Run& r) { r.colour = red; }),
                     with(text("青"), [&](Run& r) { r.colour = teal; }), text("自动"),
                     with(text("灰"), [&](Run& r) { r.colour = grey; }),
                     with(text("红again"), [&](Run& r) { r.colour = red; })}}};
        QTest::newRow("alignments") << Doc{{Qt::AlignLeft, {text("左")}},
                                           {Qt::AlignHCenter, {text("中")}},
                                           {Qt::AlignRight, {text("右")}},
                                           {Qt::AlignJustify, {text("两端")}}};
        // Characters outside the BMP need surrogate pairs, which must survive the ASCII-only
        // output checked below.
        QTest::newRow("cjk and a surrogate pair")
            << Doc{{Qt::AlignLeft, {text(QStringLiteral("模板正文𠀀😀，。"))}}};
        QTest::newRow("braces and backslashes")
            << Doc{{Qt::AlignLeft, {text(QStringLiteral("{a}\\b\\\\{{c}}\\"))}}};
        QTest::newRow("tab and line break") << Doc{
            {Qt::AlignLeft,
             {text(QStringLiteral("a\tb") + QChar(QChar::LineSeparator) + QStringLiteral("c"))}}};
        // Digits or a blank right after a format change must stay text, not become a control
        // word's parameter or be eaten as its delimiter.
        QTest::newRow("digits and blanks after a format change")
            << Doc{{Qt::AlignLeft, {text("x"), with(text(" 12 "), bold), text("3")}}};
        QTest::newRow("font names with semicolons and braces")
            << Doc{{Qt::AlignLeft,
                    {with(text("a"), [](Run& r) { r.family = QStringLiteral("Semi;colon"); }),
                     with(text("b"), [](Run& r) { r.family = QStringLiteral("宋;{体}"); })}}};
        // A paragraph with no runs describes as "left:" on both sides.
        QTest::newRow("empty text") << Doc{{Qt::AlignLeft, {}}};
        QTest::newRow("empty paragraphs")
            << Doc{{Qt::AlignLeft, {}}, {Qt::AlignHCenter, {text("中")}}, {Qt::AlignLeft, {}}};
    }
    // Round trip: build, confirm builder and describer agree, write, check the header and
    // ASCII-only output, read back, compare, then confirm that writing the result again gives the
    // same RTF.
    void writtenTextReadsBackTheSame() {
        QFETCH(Doc, doc);
        QTextDocument original;
        build(doc, original);
        // Checks the test's own helpers first, so a later mismatch points at the codec rather than
        // at build() or describe().
        QCOMPARE(describe(original), describe(doc));
        const QString rtf = platform::rtf::write(original);
        QVERIFY2(rtf.startsWith(QStringLiteral("{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1{\\fonttbl")),
                 qPrintable(rtf));
        // Written RTF is plain ASCII, as a rich-text box writes it.
        for (const QChar c : rtf) {
            QVERIFY2(c.unicode() < 0x80, qPrintable(rtf));
        }
        QTextDocument back;
        // The same default font means any fallback in describe() resolves the same way as for the
        // original.
        back.setDefaultFont(original.defaultFont());
        const auto result = platform::rtf::read(rtf, back);
        // Nothing in these rows is outside what the codec keeps, so read() must report nothing
        // dropped.
        QVERIFY(!result.dropped);
        QCOMPARE(describe(back), describe(doc));
        // Writing what was read must reproduce the output byte for byte, so the writer's output
        // must not depend on how the document was built.
        QCOMPARE(platform::rtf::write(back), rtf);
    }

    // The writer's header names fonts in \' escapes under charset 134: font 0 for x's run and font
    // 1 for y's. The colour table holds the empty automatic entry and only the colours used, here
    // red.
    void writtenHeaderNamesFontsInCodePage936() {
        QTextDocument doc;
        build({{Qt::AlignLeft,
                {text("x"), with(text("y"),
                                 [](Run& r) {
                                     r.family = QStringLiteral("微软雅黑");
                                     r.colour = QColor(255, 0, 0);
                                 })}}},
              doc);
        const QString rtf = platform::rtf::write(doc);
        QVERIFY2(rtf.contains(QStringLiteral("{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}")),
                 qPrintable(rtf));
        QVERIFY2(rtf.contains(QStringLiteral(
                     "{\\f1\\fnil\\fcharset134 \\'ce\\'a2\\'c8\\'ed\\'d1\\'c5\\'ba\\'da;}")),
                 qPrintable(rtf));
        QVERIFY2(rtf.contains(QStringLiteral("{\\colortbl ;\\red255\\green0\\blue0;}")),
                 qPrintable(rtf));
    }

    void boxWrittenTextIsRead_data() {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QStringList>("expected");
        // Whether read() reports content it could not keep, such as pictures, tables or list
        // numbering.
        QTest::addColumn<bool>("dropped");
        // \fs21 is 21 half-points, which gives 10.5. \cf1 selects red from boxRtf's table, and
        // \cf0 with \b0 undoes colour and bold for the second run.
        QTest::newRow("GBK text and font name")
            << boxRtf(
                   "\\pard\\lang2052\\f0\\fs21\\'d6\\'d0\\'ce\\'c4\\cf1\\b\\'b1\\'ea\\'cc\\'e2"
                   "\\cf0\\b0\\par")
            << QStringList{line("\"中文\"[宋体 10.5] \"标题\"[宋体 10.5 b #ff0000]")} << false;
        QTest::newRow("unicode with fallback")
            << boxRtf("\\pard\\f1\\fs24 A\\u20013?\\u25991?B\\u-10179?\\u-8704?\\par")
            << QStringList{line("\"A中文B😀\"[Arial 12]")} << false;
        QTest::newRow("unicode with two fallback bytes")
            << boxRtf("\\pard\\f0\\uc2\\u20013\\'d6\\'d0\\u25991\\'ce\\'c4!\\par")
            << QStringList{line("\"中文!\"[宋体 12]")} << false;
        QTest::newRow("unicode without fallback")
            << boxRtf("\\pard\\f0{\\uc0\\u20013\\u25991}x\\par")
            << QStringList{line("\"中文x\"[宋体 12]")} << false;
        QTest::newRow("nested groups scope formats")
            << boxRtf("\\pard\\f1 a{\\b b{\\i\\cf2 c}d}e\\par")
            << QStringList{line("\"a\"[Arial 12] \"b\"[Arial 12 b] \"c\"[Arial 12 b i #0000ff] "
                                "\"d\"[Arial 12 b] \"e\"[Arial 12]")}
            << false;
        // A \* group the reader does not use is skipped whole, together with its text.
        QTest::newRow("starred destinations")
            << boxRtf(
                   "{\\*\\bkmkstart 书签}\\pard\\f1 a{\\*\\unknownthing hidden}b"
                   "{\\*\\fldinst SHOULD NOT SHOW}\\par")
            << QStringList{line("\"ab\"[Arial 12]")} << false;
        QTest::newRow("a picture")
            << boxRtf(
                   "\\pard\\f1 a{\\pict\\wmetafile8\\picw100\\pich100 0102abcd}b"
                   "{\\*\\shppict{\\pict\\pngblip 89504e47}}{\\nonshppict{\\pict 0100}}c\\par")
            << QStringList{line("\"abc\"[Arial 12]")} << true;
        // \bin6 takes the six bytes after its delimiting blank, }{\}\b, as data. The braces in
        // them must not change the group depth, and the next } closes the picture group.
        QTest::newRow("binary bytes with braces")
            << boxRtf("\\pard\\f1 a{\\pict\\bin6 }{\\}\\b}b\\par")
            << QStringList{line("\"ab\"[Arial 12]")} << true;
        // The field instruction is hidden and only the result text shows, with its underline.
        QTest::newRow("a field keeps its result")
            << boxRtf(
                   "\\pard\\f1{\\field{\\*\\fldinst{HYPERLINK \"http://x\"}}{\\fldrslt{\\ul "
                   "link}}} end\\par")
            << QStringList{line("\"link\"[Arial 12 u] \" end\"[Arial 12]")} << false;
        QTest::newRow("a table keeps its text")
            << boxRtf(
                   "\\trowd\\cellx1000\\cellx2000\\pard\\intbl\\f1 A\\cell B\\cell\\row "
                   "\\pard after\\par")
            << QStringList{line("\"A\tB\t\"[Arial 12]"), line("\"after\"[Arial 12]")} << true;
        // Numbering text in \pntext is kept as text, while the \*\pn definition is skipped and
        // reported as dropped.
        QTest::newRow("a list keeps its numbers")
            << boxRtf("{\\pntext\\f1 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec}\\pard\\f1 one\\par")
            << QStringList{line("\"1.\tone\"[Arial 12]")} << true;
        QTest::newRow("headers, footers, info and styles are skipped")
            << boxRtf(
                   "{\\info{\\title 标题}}{\\stylesheet{\\s0 Normal;}}{\\header h}"
                   "{\\footer f}\\pard\\f1 body{\\footnote note}\\par")
            << QStringList{line("\"body\"[Arial 12]")} << false;
        QTest::newRow("symbols")
            << boxRtf(
                   "\\pard\\f1 \\\\\\{\\}\\~\\lquote\\rquote\\ldblquote\\rdblquote\\bullet"
                   "\\endash\\emdash\\tab x\\line y\\par")
            << QStringList{line(QStringLiteral("\"\\{}") + QChar(QChar::Nbsp) +
                                QStringLiteral("‘’“”•–—\tx") + QChar(QChar::LineSeparator) +
                                QStringLiteral("y\"[Arial 12]"))}
            << false;
        // \pard resets to left, while \qr alone changes only the current paragraph. Text after the
        // last \par still forms a paragraph.
        QTest::newRow("alignments and paragraphs")
            << boxRtf("\\pard\\qc\\f1 a\\par\\qr b\\par\\pard c\\par\\qj d")
            << QStringList{line("\"a\"[Arial 12]", "centre"), line("\"b\"[Arial 12]", "right"),
                           line("\"c\"[Arial 12]"), line("\"d\"[Arial 12]", "justify")}
            << false;
        QTest::newRow("characters that end a paragraph align the last part")
            << boxRtf("\\pard\\f1 x\\par\\qc a\\u8233?b\\u13?c\\par\\qr d\\par")
            << QStringList{line("\"x\"[Arial 12]"), line("\"a\"[Arial 12]"),
                           line("\"b\"[Arial 12]"), line("\"c\"[Arial 12]", "centre"),
                           line("\"d\"[Arial 12]", "right")}
            << false;
        // \fs30 is 15 points. After \plain the run falls back to font 0 from \deff0 at 12 points
        // with every flag off.
        QTest::newRow("plain resets the character format")
            << boxRtf("\\pard\\f1\\fs30\\b\\i\\ul\\cf1\\protect a\\plain b\\par")
            << QStringList{line("\"a\"[Arial 15 b i u #ff0000 p] \"b\"[宋体 12]")} << false;
        QTest::newRow("off forms")
            << boxRtf(
                   "\\pard\\f1\\b\\i\\ul\\protect a\\b0\\i0\\ul0\\protect0 b\\ul c\\ulnone d"
                   "\\par")
            << QStringList{line("\"a\"[Arial 12 b i u p] \"b\"[Arial 12] \"c\"[Arial 12 u] "
                                "\"d\"[Arial 12]")}
            << false;
        // \cf0 selects the empty first table entry, which means no foreground colour.
        QTest::newRow("colour 0 is automatic")
            << boxRtf("\\pard\\f1\\cf1 a\\cf0 b\\par")
            << QStringList{line("\"a\"[Arial 12 #ff0000] \"b\"[Arial 12]")} << false;
        // A lead byte may take a plain ASCII character as its trail byte, here c after \'c1 and @
        // after \'81. Each font's charset picks the code page that decodes it.
        QTest::newRow("trail bytes written as ASCII")
            << QStringLiteral(
                   "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fcharset136 "
                   "MingLiU;}{\\f1\\fcharset134 SimSun;}}\\pard\\f0 \\'c1c\\'c5\\'e9"
                   "\\f1\\'81@\\par}")
            << QStringList{line("\"繁體\"[MingLiU 12] \"丂\"[SimSun 12]")} << false;
        // Each font's \fcharset overrides \ansicpg1252, and \'7b is written escaped as a trail
        // byte. Font 3's charset 77 is expected to decode like the ANSI text of font 0.
        QTest::newRow("charsets pick the code page")
            << QStringLiteral(
                   "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fcharset0 "
                   "Arial;}{\\f1\\fcharset128 MS Mincho;}{\\f2\\fcharset204 Arial "
                   "Cyr;}{\\f3\\fcharset77 Mac;}}\\pard\\f0\\'e9\\f1\\'93\\'fa\\'96"
                   "\\'7b\\f2\\'cc\\'e8\\'f0\\f3\\'e9\\par}")
            << QStringList{line("\"é\"[Arial 12] \"日本\"[MS Mincho 12] \"Мир\"[Arial Cyr 12] "
                                "\"é\"[Mac 12]")}
            << false;
        // A font without \fcharset uses \ansicpg936 for its name and its text. No \f is ever
        // selected, yet the text is expected in font 0.
        QTest::newRow("the ANSI code page without charsets")
            << QStringLiteral(
                   "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0 "
                   "\\'ce\\'a2\\'c8\\'ed\\'d1\\'c5\\'ba\\'da;}}\\pard\\'c4\\'a3\\'b0"
                   "\\'e5\\par}")
            << QStringList{line("\"模板\"[微软雅黑 12]")} << false;
        // Font table entries may run on without their own groups and are split on their
        // semicolons.
        QTest::newRow("font table without groups")
            << QStringLiteral(
                   "{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Arial;\\f1\\froman "
                   "Times;}\\pard\\f1 t\\f0 a\\par}")
            << QStringList{line("\"t\"[Times 12] \"a\"[Arial 12]")} << false;
        // An escaped \'3b is part of the font name, not the end of the entry.
        QTest::newRow("escaped semicolons in font names")
            << QStringLiteral(
                   "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset0 A\\'3bB;}{\\f1"
                   "\\fcharset134 \\'cb\\'ce\\'3b\\'cc\\'e5;}}\\pard\\f0 a\\f1 b\\par}")
            << QStringList{line("\"a\"[A;B 12] \"b\"[宋;体 12]")} << false;
        // Input that is not RTF becomes one plain run. %1 and %2 stand for the default family and
        // size, which the test fills in.
        QTest::newRow("not RTF is plain text")
            << QStringLiteral("只是文字 {\\b}") << QStringList{line("\"只是文字 {\\b}\"[%1 %2]")}
            << false;
    }
    void boxWrittenTextIsRead() {
        QFETCH(QString, rtf);
        QFETCH(QStringList, expected);
        QFETCH(bool, dropped);
        QTextDocument doc;
        const auto result = platform::rtf::read(rtf, doc);
        QStringList want = expected;
        for (QString& w : want) {
            // Only rows with %1 are filled in, using the document's own default font, because
            // plain text keeps that font.
            if (w.contains(QStringLiteral("%1"))) {
                w = w.arg(doc.defaultFont().family()).arg(doc.defaultFont().pointSizeF());
            }
        }
        QCOMPARE(describe(doc), want);
        QCOMPARE(result.dropped, dropped);
    }

    // Double-byte text shows its own set of properties: its font, size, bold and italic.
    void otherProcessorsTextKeepsItsDoubleByteSet_data() {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QStringList>("expected");
        // \afs32 (16 points) and \ab given after \dbch style the double-byte bytes. The next group
        // uses \loch, which takes the paragraph's Latin font at 12 points.
        QTest::newRow("bytes after \\dbch")
            << processorRtf(
                   "{\\rtlch\\af4\\afs32\\ab \\ltrch\\hich\\af3\\loch\\f3\\fs32\\dbch\\af2"
                   "\\afs32\\ab\\langfe2052\\rtlch \\ltrch\\dbch\r\n\\'ce\\'ef\\'d2\\'b5}"
                   "{\\rtlch \\ltrch\\loch\r\n Notice}")
            << QStringList{line("\"物业\"[宋体 16 b] \" Notice\"[Liberation Sans 12]")};
        QTest::newRow("unicode after \\dbch")
            << processorRtf(
                   "{\\dbch\\afs28\\ai\\rtlch \\ltrch\\dbch\r\n\\uc2 \\u31649\\'b9\\'dc"
                   "\\u29702\\'c0\\'ed}{\\rtlch \\ltrch\\loch\r\n 2024}")
            << QStringList{line("\"管理\"[宋体 14 i] \" 2024\"[Liberation Sans 12]")};
        QTest::newRow("bytes outside \\dbch read in the double-byte font")
            << processorRtf("{\\ab\\rtlch \\ltrch\\loch \\'cd\\'a8\\'d6\\'aa}")
            << QStringList{line("\"通知\"[宋体 12 b]")};
        // Per the expectations, \ab and \ai given while \rtlch is in force do not bold or
        // italicise the double-byte run.
        QTest::newRow("bold of complex scripts leaves Chinese as it is")
            << processorRtf("{\\rtlch\\ab\\ai \\ltrch\\dbch \\'c8\\'cb}")
            << QStringList{line("\"人\"[宋体 12]")};
        // Plain \b bolds the first run, but in the second group \ab0 after \dbch keeps it regular
        // even though \b follows.
        QTest::newRow("regular bold over double-byte text")
            << processorRtf("{\\b\\rtlch \\ltrch\\dbch \\'c8\\'cb}{\\dbch\\ab0\\b \\'c8\\'cb}")
            << QStringList{line("\"人\"[宋体 12 b] \"人\"[宋体 12]")};
        QTest::newRow("high-ANSI bytes in the Latin font")
            << processorRtf("{\\rtlch \\ltrch\\hich \\'e9t\\'e9}")
            << QStringList{line("\"été\"[Liberation Sans 12]")};
        QTest::newRow("plain forgets the double-byte set")
            << processorRtf("\\plain\\f3 \\'e9") << QStringList{line("\"é\"[Liberation Sans 12]")};
        // Each selector takes the font that follows it, so Word ends in font 3 and the Chinese run
        // in font 2, bold from \b.
        QTest::newRow("fonts chosen after each selector")
            << processorRtf(
                   "{\\rtlch\\fcs1 \\af4\\afs24\\ab \\ltrch\\fcs0 \\f3\\fs24\\insrsid1 "
                   "\\hich\\af3\\dbch\\af2\\loch\\f3 Word}{\\rtlch\\fcs1 \\af4 \\ltrch\\fcs0 "
                   "\\b\\insrsid1 \\loch\\af3\\hich\\af3\\dbch\\f2 \\'d6\\'d0\\'ce\\'c4}")
            << QStringList{line("\"Word\"[Liberation Sans 12] \"中文\"[宋体 12 b]")};
    }
    void otherProcessorsTextKeepsItsDoubleByteSet() {
        QFETCH(QString, rtf);
        QFETCH(QStringList, expected);
        QTextDocument doc;
        // Reads the text, then writes and reads it back, so the double-byte font and format must
        // survive the writer too.
        platform::rtf::read(rtf, doc);
        QCOMPARE(describe(doc), expected);
        // The Chinese runs are written back with their own font and read back the same.
        QTextDocument back;
        platform::rtf::read(platform::rtf::write(doc), back);
        QCOMPARE(describe(back), expected);
    }

    // Raw bytes above 0x7F outside any escape are decoded with the font's code page. The four
    // bytes must read as the two expected characters.
    void fileBytesOutsideEscapesAreCodePageText() {
        QByteArray bytes = "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 x;}}\\pard\\f0 ";
        bytes += QByteArray::fromHex("d6d0cec4");
        bytes += "\\par}";
        QTextDocument doc;
        platform::rtf::read(bytes, doc);
        QCOMPARE(doc.toPlainText(), QStringLiteral("中文"));
    }

    // Each row gives broken input and the plain text that must still come out, with no crash and
    // no lost text before the break.
    void malformedTextIsReadAsFarAsItGoes_data() {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("text");
        // Extra closing braces are ignored, and text after them is kept.
        QTest::newRow("closing braces too many") << "{\\rtf1 abc}}}}def}"
                                                 << "abcdef";
        QTest::newRow("closing braces missing") << "{\\rtf1 {{{ abc"
                                                << " abc";
        // An escape without two hex digits is not a byte; per the expectations, the characters
        // after \' are kept as text.
        QTest::newRow("cut escape at the end") << "{\\rtf1 a\\'b"
                                               << "ab";
        QTest::newRow("escape with no digits") << "{\\rtf1 a\\'"
                                               << "a";
        QTest::newRow("escape with bad digits") << "{\\rtf1 a\\'zzb}"
                                                << "azzb";
        QTest::newRow("escape with a blank") << "{\\rtf1 a\\' 1b}"
                                             << "a 1b";
        QTest::newRow("escape with a plus") << "{\\rtf1 a\\'+1b}"
                                            << "a+1b";
        QTest::newRow("escape with a minus") << "{\\rtf1 a\\'-1b}"
                                             << "a-1b";
        // A lead byte with no trail byte at the end yields nothing.
        QTest::newRow("lead byte without trail") << "{\\rtf1\\ansicpg936 a\\'d6}"
                                                 << "a";
        QTest::newRow("backslash at the end") << "{\\rtf1 a\\"
                                              << "a";
        // A \bin length past the input end swallows the rest, and a negative length reads nothing.
        QTest::newRow("binary past the end") << "{\\rtf1 a\\bin999999 xyz"
                                             << "a";
        QTest::newRow("negative binary length") << "{\\rtf1 a\\bin-5 b}"
                                                << "ab";
        QTest::newRow("huge parameter") << "{\\rtf1 a\\fs99999999999999999999999999 b}"
                                        << "ab";
        QTest::newRow("unicode out of range") << "{\\rtf1 a\\u99999999?b}"
                                              << "a" + QString(QChar(char16_t(57599))) + "b";
        QTest::newRow("colour beyond the table") << "{\\rtf1{\\colortbl;}\\cf77 a}"
                                                 << "a";
        QTest::newRow("font never defined") << "{\\rtf1\\f9 a\\'41}"
                                            << "aA";
        QTest::newRow("skip count larger than the group") << "{\\rtf1 {\\uc9\\u20013 ab}c}"
                                                          << "中c";
    }
    void malformedTextIsReadAsFarAsItGoes() {
        QFETCH(QString, rtf);
        QFETCH(QString, text);
        QTextDocument doc;
        platform::rtf::read(rtf, doc);
        QCOMPARE(doc.toPlainText(), text);
    }

    // 10000 nested groups with bold opened at depth 5000. Bold stays in force until that group
    // closes, which is after deep, so after is regular.
    void deepNestingIsReadWithoutRecursion() {
        constexpr int depth = 10000;
        QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard ");
        for (int i = 0; i < depth; ++i) {
            rtf += i == depth / 2 ? QStringLiteral("{\\b x") : QStringLiteral("{");
        }
        rtf += QStringLiteral("deep");
        for (int i = 0; i < depth; ++i) {
            rtf += QLatin1Char('}');
        }
        rtf += QStringLiteral("after}");
        QTextDocument doc;
        platform::rtf::read(rtf, doc);
        QCOMPARE(describe(doc), QStringList{line("\"xdeep\"[Arial 12 b] \"after\"[Arial 12]")});
        // Unclosed, too.
        rtf.truncate(rtf.indexOf(QStringLiteral("deep")) + 4);
        platform::rtf::read(rtf, doc);
        QCOMPARE(doc.toPlainText(), QStringLiteral("xdeep"));
    }

    // Chinese font names stay as written, and their text shows in a Chinese font present.
    void chineseFontsKeepTheirNamesAndShow() {
        QTextDocument doc;
        platform::rtf::read(boxRtf("\\pard\\f0 \\'d6\\'d0\\'ce\\'c4\\par"), doc);
        QCOMPARE(describe(doc), QStringList{line("\"中文\"[宋体 12]")});
        // The format of the first fragment of the first block, the 中文 run in font 0.
        const QTextCharFormat format = doc.begin().begin().fragment().charFormat();
        QTextLayout layout(doc.toPlainText(), format.font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        QVERIFY(!runs.isEmpty());
        // Every glyph run must come from a raw font that has 中, the first character, and no glyph
        // may be index 0, the font's missing-glyph slot.
        for (const QGlyphRun& run : runs) {
            QVERIFY2(run.rawFont().supportsCharacter(QChar(0x4E2D)),
                     qPrintable(run.rawFont().familyName()));
            for (const quint32 glyph : run.glyphIndexes()) {
                QVERIFY(glyph != 0);
            }
        }
    }

    // Code pages the reader may need, double-byte and Windows single-byte ones.
    void codePagesHaveDecoders_data() {
        QTest::addColumn<int>("codePage");
        for (const int cp :
             {932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}) {
            QTest::newRow(qPrintable(QString::number(cp))) << cp;
        }
    }
    void codePagesHaveDecoders() {
        QFETCH(int, codePage);
        // Fails on a platform whose QStringDecoder does not know the name returned for that code
        // page.
        QStringDecoder decoder(platform::rtf::codePageName(codePage).constData());
        QVERIFY(decoder.isValid());
    }
};

QELMORA_TEST_SUITE(RtfCodecTest)
#include "tst_rtf_codec.moc"
