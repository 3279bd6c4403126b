/*
 * Converts between RTF text and a QTextDocument in both directions. The Reader walks the text
 * once, keeping one GroupState per open brace: control words change the top state and choose where
 * text goes (the document, the font table, the colour table, or nowhere). Text gathers in run_
 * under runState_ and is inserted as one fragment whenever the character state changes or a
 * paragraph ends; bytes given as \' escapes, or raw high bytes when reading a file, gather in
 * bytes_ and are decoded with the code page of the current font's charset, or of \ansicpg. The
 * Writer makes two passes: one collects distinct font families and colours for the tables, the
 * other writes each block as \pard with its alignment and each fragment with only the character
 * words that changed.
 */
#include "platform/rtf_codec.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace platform::rtf {

namespace {

// \fs counts half-points, so 24 is 12 points once formatOf halves it.
constexpr int kDefaultHalfPoints = 24;
// Used when no \ansicpg is given and no font charset maps to a code page.
constexpr int kDefaultCodePage = 1252;
// The writer declares \ansicpg936 and gives each font \fcharset134; charsetCodePage maps 134 back
// to 936, so the reader decodes font names with the code page encodedName wrote them in.
constexpr int kWrittenCodePage = 936;
constexpr int kWrittenCharset = 134;
// A parameter longer than this is cut: RTF parameters are 16- or 32-bit numbers.
constexpr int kMaxParamDigits = 10;
// Stands for \line when reading, and is written back as \line.
constexpr QChar kLineBreak = QChar(QChar::LineSeparator);

// Where the text of a group goes.
enum class Dest { Text, Skip, FontTable, ColorTable };

// Two runs with equal CharState go into one fragment; any difference flushes the run.
struct CharState {
    int font = -1;  // -1: the default font
    int halfPoints = kDefaultHalfPoints;
    // An index into the colour table; formatOf applies only indexes above 0, so 0 keeps the
    // default text colour.
    int colour = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool protect = false;

    bool operator==(const CharState&) const = default;
};

// Copied on each '{' so an inner group starts with its parent's state, and dropped on '}' so the
// parent's comes back.
struct GroupState {
    CharState chr;
    Qt::Alignment align = Qt::AlignLeft;
    Dest dest = Dest::Text;
    int uc = 1;
};

struct FontEntry {
    QString name;
    // -1 when no \fcharset was read; charsetCodePage gives 0 for it, so the \ansicpg page applies.
    int charset = -1;
};

// 0 means no mapping, and the caller falls back to the \ansicpg page.
int charsetCodePage(int charset) {
    switch (charset) {
        case 0:
            return 1252;
        case 128:
            return 932;
        case 129:
            return 949;
        case 134:
            return 936;
        case 136:
            return 950;
        case 204:
            return 1251;
        default:
            return 0;
    }
}

bool isAsciiLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isDoubleByte(int codePage) {
    // In these code pages a lead byte from 0x81 to 0xFE takes one trail byte.
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

// Destinations whose content the editor does not show.
bool isSkippedDestination(QStringView word) {
    static const QStringList skipped = {
        QStringLiteral("info"),       QStringLiteral("stylesheet"),
        QStringLiteral("header"),     QStringLiteral("headerl"),
        QStringLiteral("headerr"),    QStringLiteral("headerf"),
        QStringLiteral("footer"),     QStringLiteral("footerl"),
        QStringLiteral("footerr"),    QStringLiteral("footerf"),
        QStringLiteral("footnote"),   QStringLiteral("pict"),
        QStringLiteral("object"),     QStringLiteral("fldinst"),
        QStringLiteral("nonshppict"), QStringLiteral("shppict"),
        QStringLiteral("listtable"),  QStringLiteral("listoverridetable"),
        QStringLiteral("revtbl"),     QStringLiteral("rsidtbl"),
        QStringLiteral("filetbl"),    QStringLiteral("annotation"),
        QStringLiteral("atnid"),      QStringLiteral("atnauthor"),
        QStringLiteral("comment"),    QStringLiteral("xe"),
        QStringLiteral("tc"),         QStringLiteral("private"),
        QStringLiteral("themedata"),  QStringLiteral("colorschememapping"),
        QStringLiteral("datastore"),  QStringLiteral("latentstyles"),
        QStringLiteral("pgdsctbl"),   QStringLiteral("generator")};
    return skipped.contains(word);
}

// Words that mark content the editor leaves out.
bool marksDroppedContent(QStringView word) {
    // Sets result_.dropped; pict and object are also skipped destinations, while table words only
    // flag, since cell text still flows in as tabs and paragraphs.
    return word == u"pict" || word == u"object" || word == u"trowd" || word == u"pntext" ||
           word == u"listtext";
}

// text_ is held by reference, so the string must outlive the Reader; read keeps it alive for the
// whole of run.
class Reader {
public:
    Reader(const QString& text, bool rawBytes, QTextDocument& document)
        : text_(text), rawBytes_(rawBytes), document_(document), cursor_(&document) {}

    ReadResult run();

private:
    // The stack is never empty during run: the base state is pushed first and '}' never pops it.
    GroupState& state() { return stack_.back(); }
    int codePageForText();
    QStringDecoder& decoder(int codePage);
    bool awaitingTrailByte();
    void flushBytes();
    void emitText(const QString& text);
    void emitChar(QChar c);
    void flushRun();
    void paragraph();
    void finishFont();
    void finishColour();
    void controlWord(QStringView word, bool hasParam, qint64 param);
    void controlSymbol(QChar c);
    qsizetype parseControl(qsizetype i);
    QTextCharFormat formatOf(const CharState& s) const;
    bool skipFallback();

    const QString& text_;
    // The text came from bytes through Latin-1, so characters 0x80 to 0xFF are bytes of the file
    // still to decode.
    const bool rawBytes_;
    QTextDocument& document_;
    QTextCursor cursor_;
    std::vector<GroupState> stack_;

    int ansiCodePage_ = kDefaultCodePage;
    // The font number from \deff, used wherever the character state holds font -1.
    int defaultFont_ = 0;
    std::map<int, FontEntry> fonts_;
    // The font table entry being read, set by \f inside the table; -1 outside it.
    int fontEntry_ = -1;
    QString fontName_;
    QList<QColor> colours_;
    // -1 means the component was not given for the colour entry being read.
    int red_ = -1;
    int green_ = -1;
    int blue_ = -1;

    // Bytes not yet decoded; they are decoded together so a double-byte character is never split.
    QByteArray bytes_;
    int skip_ = 0;
    QString run_;
    CharState runState_;
    // True while nothing has followed the last \par; run then drops the empty block that \par
    // opened.
    bool endsWithPar_ = false;
    // The alignment in force at the last paragraph's text, for a text that ends without \par.
    Qt::Alignment paragraphAlign_ = Qt::AlignLeft;
    ReadResult result_;
    // Decoders are made once per code page and then reused.
    QHash<int, std::shared_ptr<QStringDecoder>> decoders_;
};

int Reader::codePageForText() {
    // Inside the font table the entry being read decides, so a font name is decoded in its own
    // charset; elsewhere the current font does, -1 meaning \deff. A font with \fcharset128 gives
    // 932.
    const int font = state().dest == Dest::FontTable ? fontEntry_ : state().chr.font;
    auto it = fonts_.find(font < 0 ? defaultFont_ : font);
    if (it != fonts_.end()) {
        if (const int cp = charsetCodePage(it->second.charset); cp != 0) {
            return cp;
        }
    }
    return ansiCodePage_;
}

QStringDecoder& Reader::decoder(int codePage) {
    auto& d = decoders_[codePage];
    if (!d) {
        QByteArray name = codePageName(codePage);
        // A code page without a name decodes as windows-1252; a decoder the platform cannot make
        // falls back to Latin-1.
        d = std::make_shared<QStringDecoder>(name.isEmpty() ? "windows-1252" : name.constData(),
                                             QStringDecoder::Flag::Stateless);
        if (!d->isValid()) {
            d = std::make_shared<QStringDecoder>(QStringDecoder::Latin1,
                                                 QStringDecoder::Flag::Stateless);
        }
    }
    // Each flush is decoded on its own, so nothing left over from an earlier flush joins the next.
    d->resetState();
    return *d;
}

// A double-byte lead byte waits for its trail, which writers may put down as a plain
// ASCII character.
bool Reader::awaitingTrailByte() {
    if (bytes_.isEmpty() || !isDoubleByte(codePageForText())) {
        return false;
    }
    qsizetype i = 0;
    // Pairs each lead byte with the byte after it. For bytes B0 the index ends at 2, past the size
    // 1, so the lead waits and the next ASCII character is taken as its trail; for B0 A1 it ends
    // at 2 and nothing waits.
    while (i < bytes_.size()) {
        const auto b = static_cast<unsigned char>(bytes_.at(i));
        i += (b >= 0x81 && b <= 0xFE) ? 2 : 1;
    }
    return i > bytes_.size();
}

void Reader::flushBytes() {
    if (bytes_.isEmpty()) {
        return;
    }
    // bytes_ is emptied before decoding, so the text emitted never meets the same bytes again.
    const QByteArray bytes = std::exchange(bytes_, {});
    emitText(decoder(codePageForText()).decode(bytes));
}

void Reader::emitText(const QString& text) {
    switch (state().dest) {
        case Dest::Text:
            // A run keeps one character state; a different state first inserts what has gathered.
            if (!run_.isEmpty() && runState_ != state().chr) {
                flushRun();
            }
            runState_ = state().chr;
            run_ += text;
            // Remembers the alignment the text was written under, for a last paragraph that ends
            // without \par.
            paragraphAlign_ = state().align;
            endsWithPar_ = false;
            break;
        case Dest::FontTable:
            for (const QChar c : text) {
                // Each ';' ends one font entry; the rest of the text builds the name.
                if (c == QLatin1Char(';')) {
                    finishFont();
                } else {
                    fontName_ += c;
                }
            }
            break;
        case Dest::ColorTable:
            // Text holding a ';' ends the colour entry being read; other text in the table is
            // ignored.
            if (text.contains(QLatin1Char(';'))) {
                finishColour();
            }
            break;
        case Dest::Skip:
            break;
    }
}

void Reader::emitChar(QChar c) {
    // The document case of emitText without building a QString for one character.
    if (state().dest == Dest::Text) {
        if (!run_.isEmpty() && runState_ != state().chr) {
            flushRun();
        }
        runState_ = state().chr;
        run_ += c;
        paragraphAlign_ = state().align;
        endsWithPar_ = false;
        return;
    }
    emitText(QString(c));
}

QTextCharFormat Reader::formatOf(const CharState& s) const {
    QTextCharFormat f;
    // Only the family is left out when the table names none; every inserted run then carries an
    // explicit size, weight, italic and underline.
    auto it = fonts_.find(s.font < 0 ? defaultFont_ : s.font);
    if (it != fonts_.end() && !it->second.name.isEmpty()) {
        f.setFontFamilies({it->second.name});
    }
    // Half-points to points: \fs21 gives 10.5.
    f.setFontPointSize(s.halfPoints / 2.0);
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    // \cf0, indexes past the table and the automatic entry keep the default colour.
    if (s.colour > 0 && s.colour < colours_.size() && colours_.at(s.colour).isValid()) {
        f.setForeground(colours_.at(s.colour));
    }
    // The property is set only when true, so unprotected text carries none, the same as text whose
    // protection setSelProtected cleared.
    if (s.protect) {
        f.setProperty(kProtected, true);
    }
    return f;
}

void Reader::flushRun() {
    if (run_.isEmpty()) {
        return;
    }
    cursor_.insertText(run_, formatOf(runState_));
    run_.clear();
}

// Bytes are flushed even outside the document, where \par does nothing else.
void Reader::paragraph() {
    flushBytes();
    if (state().dest != Dest::Text) {
        return;
    }
    flushRun();
    // The alignment goes to the paragraph being closed; the new block starts with a default block
    // format and the current character format, so an empty paragraph keeps its font.
    QTextBlockFormat block = cursor_.blockFormat();
    block.setAlignment(state().align);
    cursor_.setBlockFormat(block);
    cursor_.insertBlock(QTextBlockFormat(), formatOf(state().chr));
    endsWithPar_ = true;
}

void Reader::finishFont() {
    if (fontEntry_ >= 0) {
        // The name is kept only when \f numbered the entry; its charset may already have been set
        // by \fcharset.
        fonts_[fontEntry_].name = fontName_.trimmed();
    }
    fontName_.clear();
}

void Reader::finishColour() {
    // A missing component becomes 0 when any is given: \red255; gives pure red. With none given
    // the entry is an invalid colour, as the automatic entry before the first ';' is.
    colours_.append(
        red_ < 0 && green_ < 0 && blue_ < 0
            ? QColor()
            : QColor(qBound(0, red_, 255), qBound(0, green_, 255), qBound(0, blue_, 255)));
    red_ = green_ = blue_ = -1;
}

// A character that stands in for the \u before it is skipped; true when this one was.
bool Reader::skipFallback() {
    if (skip_ > 0) {
        --skip_;
        return true;
    }
    return false;
}

void Reader::controlWord(QStringView word, bool hasParam, qint64 param) {
    // Flagged before anything else, even inside skipped groups.
    if (marksDroppedContent(word)) {
        result_.dropped = true;
    }
    if (word == u"bin") {
        return;  // its bytes are skipped by the caller
    }
    if (word != u"u" && skipFallback()) {
        return;
    }
    GroupState& s = state();
    const bool on = !hasParam || param != 0;
    if (word == u"u") {
        flushBytes();
        const auto unit = static_cast<char16_t>(param < 0 ? param + 65536 : param);
        emitChar(QChar(unit));
        // The next uc characters, bytes or controls are the writer's fallback for the same
        // character and are dropped.
        skip_ = s.uc;
        return;
    }
    // The whole group becomes Skip; inner groups copy the state, so their content is skipped too,
    // until the matching '}' pops it.
    if (isSkippedDestination(word)) {
        flushBytes();
        s.dest = Dest::Skip;
        return;
    }
    // Inside a skipped group no word has effect, so a \par in a header opens no paragraph.
    if (s.dest == Dest::Skip) {
        return;
    }
    if (word == u"fonttbl") {
        flushBytes();
        s.dest = Dest::FontTable;
    } else if (word == u"colortbl") {
        flushBytes();
        s.dest = Dest::ColorTable;
        // Components are reset at the start of the table so the first entry is read from scratch.
        red_ = green_ = blue_ = -1;
    } else if (s.dest == Dest::FontTable) {
        // Inside the font table \f numbers the entry being read rather than choosing the current
        // font.
        if (word == u"f") {
            flushBytes();
            fontEntry_ = static_cast<int>(param);
            fontName_.clear();
        } else if (word == u"fcharset" && fontEntry_ >= 0) {
            fonts_[fontEntry_].charset = static_cast<int>(param);
        }
    } else if (s.dest == Dest::ColorTable) {
        const int v = static_cast<int>(param);
        if (word == u"red") {
            red_ = v;
        } else if (word == u"green") {
            green_ = v;
        } else if (word == u"blue") {
            blue_ = v;
        }
    } else if (word == u"ansicpg") {
        ansiCodePage_ = static_cast<int>(param);
    } else if (word == u"deff") {
        defaultFont_ = static_cast<int>(param);
    } else if (word == u"uc") {
        s.uc = static_cast<int>(std::clamp<qint64>(param, 0, 16));
    } else if (word == u"plain") {
        flushBytes();
        // Back to every default, the font included, which becomes -1, the \deff font.
        s.chr = CharState();
    } else if (word == u"f") {
        flushBytes();
        s.chr.font = static_cast<int>(param);
    } else if (word == u"fs") {
        // A missing, zero or too large size gives 24: \fs0 reads as 12 points.
        s.chr.halfPoints =
            hasParam && param > 0 && param < 3276 ? static_cast<int>(param) : kDefaultHalfPoints;
    } else if (word == u"b") {
        // \b with no number or a nonzero one turns bold on; \b0 turns it off.
        s.chr.bold = on;
    } else if (word == u"i") {
        s.chr.italic = on;
    } else if (word == u"ul") {
        s.chr.underline = on;
    } else if (word == u"ulnone") {
        s.chr.underline = false;
    } else if (word == u"cf") {
        // Clamped to fit an int; formatOf ignores indexes past the table.
        s.chr.colour = static_cast<int>(std::clamp<qint64>(param, 0, 1 << 16));
    } else if (word == u"protect") {
        s.chr.protect = on;
    } else if (word == u"pard") {
        // Alignment is the only paragraph property kept, so \pard resets just that.
        s.align = Qt::AlignLeft;
    } else if (word == u"ql") {
        s.align = Qt::AlignLeft;
    } else if (word == u"qc") {
        s.align = Qt::AlignHCenter;
    } else if (word == u"qr") {
        s.align = Qt::AlignRight;
    } else if (word == u"qj") {
        s.align = Qt::AlignJustify;
    } else if (word == u"par" || word == u"row" || word == u"nestrow") {
        paragraph();
    } else if (word == u"line") {
        flushBytes();
        emitChar(kLineBreak);
    } else if (word == u"tab" || word == u"cell" || word == u"nestcell") {
        flushBytes();
        emitChar(QLatin1Char('\t'));
    } else if (word == u"lquote") {
        emitChar(QChar(0x2018));
    } else if (word == u"rquote") {
        emitChar(QChar(0x2019));
    } else if (word == u"ldblquote") {
        emitChar(QChar(0x201C));
    } else if (word == u"rdblquote") {
        emitChar(QChar(0x201D));
    } else if (word == u"bullet") {
        emitChar(QChar(0x2022));
    } else if (word == u"endash") {
        emitChar(QChar(0x2013));
    } else if (word == u"emdash") {
        emitChar(QChar(0x2014));
    }
}

void Reader::controlSymbol(QChar c) {
    // \* marks an optional destination; its group is skipped whatever word follows, and it does
    // not count as a fallback.
    if (c == QLatin1Char('*')) {
        flushBytes();
        state().dest = Dest::Skip;
        return;
    }
    if (skipFallback()) {
        return;
    }
    // Any other symbol still used up a fallback slot above and is then ignored.
    switch (c.unicode()) {
        case u'\\':
        case u'{':
        case u'}':
            flushBytes();
            emitChar(c);
            break;
        case u'~':
            flushBytes();
            emitChar(QChar(QChar::Nbsp));
            break;
        case u'_':
            flushBytes();
            emitChar(QChar(0x2011));
            break;
        // A backslash before a line break is a paragraph mark.
        case u'\r':
        case u'\n':
            paragraph();
            break;
        default:
            break;
    }
}

// Reads the control at text_[i] (a backslash); returns the index after it.
qsizetype Reader::parseControl(qsizetype i) {
    const qsizetype n = text_.size();
    ++i;
    // A backslash at the very end consumes nothing more.
    if (i >= n) {
        return n;
    }
    const QChar first = text_.at(i);
    if (first == QLatin1Char('\'')) {
        ++i;
        bool ok = false;
        // Exactly two hex digits; with fewer than two characters left, ok stays false.
        const int value = i + 2 <= n ? QStringView(text_).mid(i, 2).toInt(&ok, 16) : 0;
        if (!ok) {
            // A cut escape: whatever follows is read as text.
            return i;
        }
        if (!skipFallback()) {
            bytes_.append(static_cast<char>(value));
        }
        return i + 2;
    }
    if (!isAsciiLetter(first)) {
        controlSymbol(first);
        return i + 1;
    }
    const qsizetype start = i;
    while (i < n && isAsciiLetter(text_.at(i))) {
        ++i;
    }
    const QStringView word = QStringView(text_).mid(start, i - start);
    bool hasParam = false;
    bool negative = false;
    qint64 param = 0;
    // A minus counts only when a digit follows it.
    if (i < n && text_.at(i) == QLatin1Char('-') && i + 1 < n && text_.at(i + 1).isDigit()) {
        negative = true;
        ++i;
    }
    int digits = 0;
    while (i < n && text_.at(i) >= QLatin1Char('0') && text_.at(i) <= QLatin1Char('9')) {
        // Digits past the tenth are consumed but not added, so param stays well within qint64.
        if (digits++ < kMaxParamDigits) {
            param = param * 10 + (text_.at(i).unicode() - u'0');
        }
        hasParam = true;
        ++i;
    }
    if (negative) {
        param = -param;
    }
    // One space ends the control word and belongs to it, not to the text.
    if (i < n && text_.at(i) == QLatin1Char(' ')) {
        ++i;
    }
    // A run of \' bytes ends at any control word.
    if (word != u"bin") {
        flushBytes();
    }
    controlWord(word, hasParam, param);
    if (word == u"bin" && hasParam && param > 0) {
        // \bin skips its param characters as data, but no further than the end: \bin4 skips the
        // next four.
        i = param >= n - i ? n : i + param;
    }
    return i;
}

ReadResult Reader::run() {
    // Reading replaces the document's whole content.
    document_.clear();
    cursor_ = QTextCursor(&document_);
    stack_.reserve(64);
    stack_.push_back(GroupState());
    const qsizetype n = text_.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text_.at(i);
        if (c == QLatin1Char('{')) {
            flushBytes();
            // The inner group starts as a copy of the one around it.
            stack_.push_back(stack_.back());
            ++i;
        } else if (c == QLatin1Char('}')) {
            flushBytes();
            // A font entry whose group closes without a ';' still gets its name.
            if (state().dest == Dest::FontTable && !fontName_.trimmed().isEmpty()) {
                finishFont();
            }
            // The \fonttbl group itself is closing, so later \fcharset or name text outside it
            // attaches to no entry.
            if (state().dest == Dest::FontTable && stack_.size() > 1 &&
                stack_[stack_.size() - 2].dest != Dest::FontTable) {
                fontEntry_ = -1;
            }
            // A brace without its opening one is ignored.
            if (stack_.size() > 1) {
                stack_.pop_back();
            }
            // A fallback count never crosses a group end.
            skip_ = 0;
            ++i;
        } else if (c == QLatin1Char('\\')) {
            i = parseControl(i);
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // Bare line breaks in RTF are not text.
            ++i;
        } else {
            const char16_t u = c.unicode();
            if (!skipFallback()) {
                // In byte mode high characters are file bytes; an ASCII character after a waiting
                // lead byte is its trail byte. Anything else is text as it stands.
                if ((rawBytes_ && u >= 0x80 && u <= 0xFF) || (u < 0x80 && awaitingTrailByte())) {
                    bytes_.append(static_cast<char>(u));
                } else {
                    flushBytes();
                    emitChar(c);
                }
            }
            ++i;
        }
    }
    // Pending bytes and the last run are inserted before the last block is finished.
    flushBytes();
    flushRun();
    QTextBlockFormat block = cursor_.blockFormat();
    block.setAlignment(paragraphAlign_);
    if (endsWithPar_ && document_.blockCount() > 1) {
        // The last paragraph mark ends the text; it opens no paragraph of its own.
        cursor_.deletePreviousChar();
    } else {
        // Text that ended without \par still gets the alignment it was written under.
        cursor_.setBlockFormat(block);
    }
    return result_;
}

bool startsAsRtf(QStringView text) {
    // Leading whitespace is allowed before the {\rtf that marks RTF.
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace()) {
        ++i;
    }
    return text.mid(i).startsWith(u"{\\rtf");
}

// Writing.

struct RunState {
    // What the writer last put down; it starts at the reader's defaults (font 0 as \deff0, 24
    // half-points, everything off), so the first fragment writes only what differs.
    int font = 0;
    int halfPoints = kDefaultHalfPoints;
    int colour = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool protect = false;
};

// Same rule as the box's familyOf, so the families written are those the box reports.
QString familyOf(const QTextCharFormat& f, const QFont& fallback) {
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty()) {
        return families.first();
    }
    return fallback.family();
}

// Text without a foreground brush gives an invalid colour, written as \cf0.
QColor colourOf(const QTextCharFormat& f) {
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush) {
        return f.foreground().color();
    }
    return {};
}

// Rounded half-points: 10.5 points gives 21; a size that rounds to 0 or below gives 24.
int halfPointsOf(const QTextCharFormat& f, const QFont& fallback) {
    const double points =
        f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : fallback.pointSizeF();
    const int half = qRound(points * 2);
    return half > 0 ? half : kDefaultHalfPoints;
}

class Writer {
public:
    explicit Writer(const QTextDocument& document) : document_(document) {}
    QString run();

private:
    // delimit_ makes the next plain character start with a space, so it does not run into the
    // word: \b then x is written \b x.
    void word(const QString& w) {
        out_ += w;
        delimit_ = true;
    }
    void word(const QString& w, int param) { word(w + QString::number(param)); }
    void switchTo(const RunState& next);
    void text(const QString& t);
    QString encodedName(const QString& name) const;

    const QTextDocument& document_;
    QStringList fonts_;
    QList<QRgb> colours_;
    QString out_;
    RunState current_;
    bool delimit_ = false;
};

void Writer::switchTo(const RunState& n) {
    RunState& c = current_;
    if (n.font != c.font) {
        word(QStringLiteral("\\f"), n.font);
    }
    if (n.halfPoints != c.halfPoints) {
        word(QStringLiteral("\\fs"), n.halfPoints);
    }
    if (n.bold != c.bold) {
        word(n.bold ? QStringLiteral("\\b") : QStringLiteral("\\b0"));
    }
    if (n.italic != c.italic) {
        word(n.italic ? QStringLiteral("\\i") : QStringLiteral("\\i0"));
    }
    if (n.underline != c.underline) {
        word(n.underline ? QStringLiteral("\\ul") : QStringLiteral("\\ulnone"));
    }
    if (n.colour != c.colour) {
        word(QStringLiteral("\\cf"), n.colour);
    }
    if (n.protect != c.protect) {
        word(n.protect ? QStringLiteral("\\protect") : QStringLiteral("\\protect0"));
    }
    c = n;
}

void Writer::text(const QString& t) {
    for (const QChar ch : t) {
        const char16_t u = ch.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out_ += QLatin1Char('\\');
            out_ += ch;
            // An escaped symbol needs no delimiter after it.
            delimit_ = false;
        } else if (u == u'\t') {
            word(QStringLiteral("\\tab"));
        } else if (u == QChar::LineSeparator) {
            word(QStringLiteral("\\line"));
        } else if (u < 0x20 || u == QChar::ObjectReplacementCharacter) {
            continue;
        } else if (u >= 0x80) {
            out_ += QStringLiteral("\\u%1?").arg(static_cast<qint16>(u));
            delimit_ = false;
        } else {
            if (delimit_) {
                out_ += QLatin1Char(' ');
                delimit_ = false;
            }
            out_ += ch;
        }
    }
}

QString Writer::encodedName(const QString& name) const {
    // Only characters outside ASCII, and the RTF specials including ';', which ends a font entry,
    // are encoded with code page 936 and written as \'hh bytes.
    QStringEncoder gbk(codePageName(kWrittenCodePage).constData());
    QString out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.unicode() < 0x80 && c != QLatin1Char('\\') && c != QLatin1Char('{') &&
            c != QLatin1Char('}') && c != QLatin1Char(';')) {
            out += c;
            continue;
        }
        // A surrogate pair is encoded as one character.
        const qsizetype len = c.isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const QByteArray bytes = gbk.encode(QStringView(name).mid(i, len));
        for (const char b : bytes) {
            out +=
                QStringLiteral("\\'%1").arg(static_cast<unsigned char>(b), 2, 16, QLatin1Char('0'));
        }
        i += len - 1;
    }
    return out;
}

QString Writer::run() {
    const QFont fallback = document_.defaultFont();
    // First pass: families and colours in order of first use, so each one's index is fixed before
    // any text is written.
    for (QTextBlock b = document_.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QString family = familyOf(f, fallback);
            if (!fonts_.contains(family)) {
                fonts_.append(family);
            }
            const QColor colour = colourOf(f);
            if (colour.isValid() && !colours_.contains(colour.rgb())) {
                colours_.append(colour.rgb());
            }
        }
    }
    // An empty document still gets one font entry so \deff0 names one.
    if (fonts_.isEmpty()) {
        fonts_.append(fallback.family());
    }
    out_ = QStringLiteral("{\\rtf1\\ansi\\ansicpg%1\\deff0\\uc1{\\fonttbl").arg(kWrittenCodePage);
    for (int i = 0; i < fonts_.size(); ++i) {
        out_ += QStringLiteral("{\\f%1\\fnil\\fcharset%2 %3;}")
                    .arg(i)
                    .arg(kWrittenCharset)
                    .arg(encodedName(fonts_.at(i)));
    }
    // The colour table opens with an empty automatic entry, so written \cf indexes begin at 1.
    out_ += QStringLiteral("}{\\colortbl ;");
    for (const QRgb c : colours_) {
        out_ +=
            QStringLiteral("\\red%1\\green%2\\blue%3;").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
    }
    out_ += QStringLiteral("}\n");
    for (QTextBlock b = document_.begin(); b.isValid(); b = b.next()) {
        // Every block opens with \pard, which resets alignment; left alignment is written as
        // nothing, and center is tested first.
        word(QStringLiteral("\\pard"));
        const Qt::Alignment align = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (align & Qt::AlignHCenter) {
            word(QStringLiteral("\\qc"));
        } else if (align & Qt::AlignJustify) {
            word(QStringLiteral("\\qj"));
        } else if (align & Qt::AlignRight) {
            word(QStringLiteral("\\qr"));
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat f = fragment.charFormat();
            RunState next;
            // Always found, since the first pass added every family used.
            next.font = static_cast<int>(fonts_.indexOf(familyOf(f, fallback)));
            next.halfPoints = halfPointsOf(f, fallback);
            const QColor colour = colourOf(f);
            next.colour =
                colour.isValid() ? static_cast<int>(colours_.indexOf(colour.rgb())) + 1 : 0;
            next.bold = f.fontWeight() > QFont::Medium;
            next.italic = f.fontItalic();
            next.underline = f.fontUnderline();
            next.protect = f.boolProperty(kProtected);
            switchTo(next);
            text(fragment.text());
        }
        // Every block, the last included, ends with \par; the reader drops the final paragraph
        // mark, so a round trip adds no empty paragraph.
        word(QStringLiteral("\\par"));
        out_ += QLatin1Char('\n');
        delimit_ = false;
    }
    out_ += QLatin1Char('}');
    return out_;
}

}  // namespace

// Code pages outside the list give an empty name, which the reader's decoder treats as
// windows-1252.
QByteArray codePageName(int codePage) {
    switch (codePage) {
        case 932:
            return "Shift_JIS";
        case 936:
            return "GBK";
        case 949:
            return "windows-949";
        case 950:
            return "Big5";
        case 1250:
        case 1251:
        case 1252:
        case 1253:
        case 1254:
        case 1255:
        case 1256:
        case 1257:
        case 1258:
            return "windows-" + QByteArray::number(codePage);
        default:
            return {};
    }
}

ReadResult read(const QString& rtf, QTextDocument& document) {
    // Text that does not start as RTF becomes plain text, and nothing is reported as dropped.
    if (!startsAsRtf(rtf)) {
        document.setPlainText(rtf);
        return {};
    }
    return Reader(rtf, false, document).run();
}

ReadResult read(const QByteArray& rtf, QTextDocument& document) {
    // Latin-1 turns each byte into one character from 0 to 255, so the Reader can recover the
    // file's bytes; text that is not RTF is decoded with the local 8-bit encoding instead.
    const QString text = QString::fromLatin1(rtf);
    if (!startsAsRtf(text)) {
        document.setPlainText(QString::fromLocal8Bit(rtf));
        return {};
    }
    return Reader(text, true, document).run();
}

QString write(const QTextDocument& document) {
    return Writer(document).run();
}

}  // namespace platform::rtf
