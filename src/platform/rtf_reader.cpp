#include "platform/rtf_codec.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtf_words.h"

namespace platform::rtf {

namespace {

constexpr int kDefaultCodePage = 1252;
// A parameter longer than this is cut: RTF parameters are 16- or 32-bit numbers.
constexpr int kMaxParamDigits = 10;
// Whether a cursor that puts the character into a document ends a paragraph there: line ends,
// the paragraph separator and the marks at the edges of a frame (0xFDD0 and 0xFDD1).
bool endsParagraph(char16_t c) {
    return c < QChar::ParagraphSeparator ? c == u'\n' || c == u'\r'
                                         : c == QChar::ParagraphSeparator || (c & 0xFFFE) == 0xFDD0;
}

// Where the text of a group goes.
enum class Dest { Text, Skip, FontTable, ColorTable };

struct CharState {
    int font = -1;  // -1: the default font
    int halfPoints = kDefaultHalfPoints;
    int colour = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool protect = false;

    // Compared for every piece of text: as one block of bytes, which it is.
    bool operator==(const CharState& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};
static_assert(std::has_unique_object_representations_v<CharState>);

size_t qHash(const CharState& s, size_t seed) {
    const int flags = static_cast<int>(s.bold) | static_cast<int>(s.italic) << 1 |
                      static_cast<int>(s.underline) << 2 | static_cast<int>(s.protect) << 3;
    return qHashMulti(seed, s.font, s.halfPoints, s.colour, flags);
}

// Which characters the text that follows holds, as \loch, \hich and \dbch say.
enum class CharClass : std::uint8_t { Unset, Low, High, Double };

// The associated properties of double-byte text; each is -1 until given.
struct DoubleByteSet {
    int font = -1;
    int halfPoints = -1;
    int bold = -1;
    int italic = -1;
};

struct GroupState {
    // The regular properties.
    CharState chr;
    DoubleByteSet dbch;
    CharClass charClass = CharClass::Unset;
    // Between \rtlch and \ltrch the associated properties are those of complex scripts, which
    // the editor does not keep.
    bool complexScript = false;
    // What text that follows shows: the regular properties, or after \dbch the double-byte
    // ones over them.
    CharState shown;
    Qt::Alignment align = Qt::AlignLeft;
    Dest dest = Dest::Text;
    int uc = 1;
};

// A character format made for a state. Once text of it is in the document it is replaced by the
// document's copy, which carries the hash the document works out for a format: a made one would
// have it worked out again at every insertion.
struct MadeFormat {
    QTextCharFormat format;
    bool settled = false;
};

struct FontEntry {
    QString name;
    int charset = -1;
};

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
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

bool isDigit(char16_t c) {
    return static_cast<unsigned>(c - u'0') <= 9;
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    return -1;
}

// A control word's parameter: an optional minus and digits, then the blank that may end the
// word. Read for every control word and every \u, which is most characters of Chinese text:
// kept inline.
struct Param {
    qint64 value;
    bool given;
    // Where the text goes on.
    const char16_t* next;
};

Q_ALWAYS_INLINE Param readParam(const char16_t* p, const char16_t* end) {
    const bool negative = end - p > 1 && *p == u'-' && isDigit(p[1]);
    p += negative ? 1 : 0;
    const char16_t* const digits = p;
    qint64 value = 0;
    const char16_t* const cut = p + std::min<ptrdiff_t>(kMaxParamDigits, end - p);
    while (p < cut && isDigit(*p)) {
        value = value * 10 + (*p++ - u'0');
    }
    const bool given = p > digits;
    while (p < end && isDigit(*p)) {
        ++p;
    }
    if (p < end && *p == u' ') {
        ++p;
    }
    return {negative ? -value : value, given, p};
}

// The number of a \u: five digits at most after an optional minus, read without the bounds
// a longer parameter needs. A longer one is read as any parameter.
Q_ALWAYS_INLINE Param readUnit(const char16_t* p, const char16_t* end) {
    constexpr int kDigits = 5;
    const bool negative = *p == u'-';
    const char16_t* q = p + (negative ? 1 : 0);
    if (end - q > kDigits) {
        qint64 value = 0;
        int n = 0;
        for (; n < kDigits && isDigit(q[n]); ++n) {
            value = value * 10 + (q[n] - u'0');
        }
        if (n > 0 && !isDigit(q[n])) {
            q += n;
            q += *q == u' ' ? 1 : 0;
            return {negative ? -value : value, true, q};
        }
    }
    return readParam(p, end);
}

// Whether p starts a \u with its number.
Q_ALWAYS_INLINE bool startsUnicode(const char16_t* p, const char16_t* end) {
    return end - p > 2 && p[0] == u'\\' && p[1] == u'u' &&
           (isDigit(p[2]) || (p[2] == u'-' && end - p > 3 && isDigit(p[3])));
}

// A character that stands in for a \u as it is, not as a control, a group edge or a line end.
bool isPlainStandIn(char16_t c) {
    return c != u'\\' && c != u'{' && c != u'}' && c != u'\r' && c != u'\n';
}

CharState withDoubleByte(const GroupState& s) {
    CharState c = s.chr;
    if (s.dbch.font >= 0) {
        c.font = s.dbch.font;
    }
    if (s.dbch.halfPoints >= 0) {
        c.halfPoints = s.dbch.halfPoints;
    }
    if (s.dbch.bold >= 0) {
        c.bold = s.dbch.bold != 0;
    }
    if (s.dbch.italic >= 0) {
        c.italic = s.dbch.italic != 0;
    }
    return c;
}

class Reader {
public:
    Reader(const QString& text, bool rawBytes, QTextDocument& document)
        : text_(text), rawBytes_(rawBytes), document_(document), cursor_(&document) {}

    ReadResult run();

private:
    GroupState& state() { return stack_.back(); }
    int fontCodePage(int font) const;
    const CharState& bytesState();
    int codePageForBytes();
    QStringDecoder& decoder(int codePage);
    bool awaitingTrailByte();
    void flushBytes() {
        if (!bytes_.isEmpty()) {
            decodeBytes();
        }
    }
    void decodeBytes();
    void tableText(QStringView text);
    // Text of the given format follows: the run before it ends when the format changes.
    void startText(const CharState& shown) {
        if (paragraphText_.size() > runStart() && runState_ != shown) {
            flushRun();
        }
        runState_ = shown;
        paragraphAlign_ = state().align;
        endsWithPar_ = false;
    }
    void appendText(QStringView text, const CharState& shown) {
        startText(shown);
        paragraphText_.append(text.utf16(), static_cast<size_t>(text.size()));
        paragraphSplits_ = paragraphSplits_ ||
                           std::any_of(text.utf16(), text.utf16() + text.size(), endsParagraph);
    }
    void emitChar(QChar c) {
        if (state().dest != Dest::Text) {
            tableText(QStringView(&c, 1));
            return;
        }
        startText(state().shown);
        paragraphText_ += c.unicode();
        paragraphSplits_ = paragraphSplits_ || endsParagraph(c.unicode());
    }
    size_t runStart() const { return paragraphRuns_.empty() ? 0 : paragraphRuns_.back().end; }
    void flushRun();
    void putParagraph(Qt::Alignment align);
    void paragraph();
    void finishFont();
    void finishColour();
    void controlWord(Word word, bool hasParam, qint64 param, char16_t symbol);
    bool characterWord(Word word, bool hasParam, qint64 param);
    void controlSymbol(QChar c);
    void endEntryOrEmit(QChar c);
    qsizetype parseControl(qsizetype i);
    bool startsText(qsizetype i) const;
    qsizetype textRun(qsizetype i);
    QTextCharFormat formatOf(const CharState& s) const;
    MadeFormat* formatFor(const CharState& s);
    const QTextBlockFormat& blockFormat(Qt::Alignment align);
    bool skipFallback();
    // A character of a file's bytes that stands for a byte of the code page.
    bool isRawByte(char16_t u) const { return rawBytes_ && u >= 0x80 && u <= 0xFF; }

    const QStringView text_;
    const bool rawBytes_;
    QTextDocument& document_;
    QTextCursor cursor_;
    std::vector<GroupState> stack_;

    int ansiCodePage_ = kDefaultCodePage;
    int defaultFont_ = 0;
    std::map<int, FontEntry> fonts_;
    int fontEntry_ = -1;
    QString fontName_;
    QList<QColor> colours_;
    int red_ = -1;
    int green_ = -1;
    int blue_ = -1;

    QByteArray bytes_;
    // What bytes read as double-byte text show, outside \dbch.
    CharState doubleByteShown_;
    int skip_ = 0;
    // A paragraph goes into the document at its end, once its alignment is known: its text,
    // and where each run of one format ends.
    struct Run {
        size_t end;
        MadeFormat* format;
    };
    std::u16string paragraphText_;
    std::vector<Run> paragraphRuns_;
    // The paragraph's text holds characters that end a paragraph in a document.
    bool paragraphSplits_ = false;
    CharState runState_;
    bool firstParagraph_ = true;
    // The character format of the paragraph mark that opens the next paragraph.
    MadeFormat* markFormat_ = nullptr;
    // Formats made so far, looked up by state while the font and colour tables stay the same.
    std::deque<MadeFormat> madeFormats_;
    QHash<CharState, MadeFormat*> formats_;
    // Paragraph formats by alignment, made once so that each keeps its hash.
    std::map<int, QTextBlockFormat> blockFormats_;
    // The text of one run, in a buffer kept from run to run.
    QString runText_;
    bool endsWithPar_ = false;
    // The alignment in force at the last paragraph's text, for a text that ends without \par.
    Qt::Alignment paragraphAlign_ = Qt::AlignLeft;
    ReadResult result_;
    QHash<int, std::shared_ptr<QStringDecoder>> decoders_;
};

int Reader::fontCodePage(int font) const {
    auto it = fonts_.find(font < 0 ? defaultFont_ : font);
    if (it != fonts_.end()) {
        if (const int cp = charsetCodePage(it->second.charset); cp != 0) {
            return cp;
        }
    }
    return ansiCodePage_;
}

// Bytes are read in the code page of the font they show in. Where a double-byte font is given
// for double-byte text, bytes outside \hich are read in its code page and show its properties:
// they cannot be low-ANSI text.
const CharState& Reader::bytesState() {
    const GroupState& s = state();
    if ((s.charClass == CharClass::Unset || s.charClass == CharClass::Low) && s.dbch.font >= 0 &&
        isDoubleByte(fontCodePage(s.dbch.font))) {
        doubleByteShown_ = withDoubleByte(s);
        return doubleByteShown_;
    }
    return s.shown;
}

int Reader::codePageForBytes() {
    return fontCodePage(state().dest == Dest::FontTable ? fontEntry_ : bytesState().font);
}

QStringDecoder& Reader::decoder(int codePage) {
    auto& d = decoders_[codePage];
    if (!d) {
        QByteArray name = codePageName(codePage);
        d = std::make_shared<QStringDecoder>(name.isEmpty() ? "windows-1252" : name.constData(),
                                             QStringDecoder::Flag::Stateless);
        if (!d->isValid()) {
            d = std::make_shared<QStringDecoder>(QStringDecoder::Latin1,
                                                 QStringDecoder::Flag::Stateless);
        }
    }
    d->resetState();
    return *d;
}

// A double-byte lead byte waits for its trail, which writers may put down as a plain
// ASCII character.
bool Reader::awaitingTrailByte() {
    if (bytes_.isEmpty() || !isDoubleByte(codePageForBytes())) {
        return false;
    }
    qsizetype i = 0;
    while (i < bytes_.size()) {
        const auto b = static_cast<unsigned char>(bytes_.at(i));
        i += (b >= 0x81 && b <= 0xFE) ? 2 : 1;
    }
    return i > bytes_.size();
}

void Reader::decodeBytes() {
    const QByteArray bytes = std::exchange(bytes_, {});
    const QString text = decoder(codePageForBytes()).decode(bytes);
    if (state().dest == Dest::Text) {
        appendText(text, bytesState());
    } else {
        tableText(text);
    }
}

// Text of a group outside the document's text, not written as it is: in a font name, even a
// semicolon belongs to the name.
void Reader::tableText(QStringView text) {
    if (state().dest == Dest::FontTable) {
        fontName_ += text;
    }
}

QTextCharFormat Reader::formatOf(const CharState& s) const {
    QTextCharFormat f;
    auto it = fonts_.find(s.font < 0 ? defaultFont_ : s.font);
    if (it != fonts_.end() && !it->second.name.isEmpty()) {
        f.setFontFamilies({it->second.name});
    }
    f.setFontPointSize(s.halfPoints / 2.0);
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    if (s.colour > 0 && s.colour < colours_.size() && colours_.at(s.colour).isValid()) {
        f.setForeground(colours_.at(s.colour));
    }
    if (s.protect) {
        f.setProperty(kProtected, true);
    }
    return f;
}

MadeFormat* Reader::formatFor(const CharState& s) {
    MadeFormat*& made = formats_[s];
    if (made == nullptr) {
        made = &madeFormats_.emplace_back(MadeFormat{formatOf(s)});
    }
    return made;
}

// No alignment leaves the paragraph's alignment as it is.
const QTextBlockFormat& Reader::blockFormat(Qt::Alignment align) {
    auto it = blockFormats_.find(align.toInt());
    if (it == blockFormats_.end()) {
        QTextBlockFormat block;
        if (align) {
            block.setAlignment(align);
        }
        it = blockFormats_.emplace(align.toInt(), block).first;
    }
    return it->second;
}

void Reader::flushRun() {
    if (paragraphText_.size() > runStart()) {
        paragraphRuns_.push_back({paragraphText_.size(), formatFor(runState_)});
    }
}

void Reader::putParagraph(Qt::Alignment align) {
    // Text with marks that split it into more paragraphs aligns only the last of them.
    const bool alignLast = firstParagraph_ || paragraphSplits_;
    if (!firstParagraph_) {
        cursor_.insertBlock(blockFormat(alignLast ? Qt::Alignment() : align), markFormat_->format);
    }
    size_t start = 0;
    for (const Run& r : paragraphRuns_) {
        runText_.resize(static_cast<qsizetype>(r.end - start));
        std::copy(paragraphText_.cbegin() + static_cast<ptrdiff_t>(start),
                  paragraphText_.cbegin() + static_cast<ptrdiff_t>(r.end),
                  reinterpret_cast<char16_t*>(runText_.data()));
        cursor_.insertText(runText_, r.format->format);
        if (!r.format->settled) {
            r.format->format = cursor_.charFormat();
            r.format->settled = true;
        }
        start = r.end;
    }
    if (alignLast) {
        QTextBlockFormat block = cursor_.blockFormat();
        block.setAlignment(align);
        cursor_.setBlockFormat(block);
    }
    firstParagraph_ = false;
    paragraphRuns_.clear();
    paragraphText_.clear();
    paragraphSplits_ = false;
}

void Reader::paragraph() {
    flushBytes();
    if (state().dest != Dest::Text) {
        return;
    }
    flushRun();
    putParagraph(state().align);
    markFormat_ = formatFor(state().shown);
    endsWithPar_ = true;
}

void Reader::finishFont() {
    if (fontEntry_ >= 0) {
        fonts_[fontEntry_].name = fontName_.trimmed();
        formats_.clear();
    }
    fontName_.clear();
}

void Reader::finishColour() {
    colours_.append(
        red_ < 0 && green_ < 0 && blue_ < 0
            ? QColor()
            : QColor(qBound(0, red_, 255), qBound(0, green_, 255), qBound(0, blue_, 255)));
    red_ = green_ = blue_ = -1;
    formats_.clear();
}

// A semicolon written as it is ends an entry of the font or colour table.
void Reader::endEntryOrEmit(QChar c) {
    if (c == QLatin1Char(';') && state().dest == Dest::FontTable) {
        finishFont();
    } else if (c == QLatin1Char(';') && state().dest == Dest::ColorTable) {
        finishColour();
    } else {
        emitChar(c);
    }
}

// A character that stands in for the \u before it is skipped; true when this one was.
bool Reader::skipFallback() {
    if (skip_ > 0) {
        --skip_;
        return true;
    }
    return false;
}

void Reader::controlWord(Word word, bool hasParam, qint64 param, char16_t symbol) {
    if (word == Word::Bin) {
        return;  // its bytes are skipped by the caller
    }
    if (word != Word::U && skipFallback()) {
        return;
    }
    GroupState& s = state();
    if (word == Word::U) {
        const auto unit = static_cast<char16_t>(param < 0 ? param + 65536 : param);
        emitChar(QChar(unit));
        skip_ = s.uc;
        return;
    }
    if (word == Word::SkippedDestination) {
        s.dest = Dest::Skip;
        return;
    }
    if (s.dest == Dest::Skip || word == Word::Other) {
        return;
    }
    if (s.dest == Dest::FontTable) {
        if (word == Word::F) {
            fontEntry_ = static_cast<int>(param);
            fontName_.clear();
        } else if (word == Word::FCharset && fontEntry_ >= 0) {
            fonts_[fontEntry_].charset = static_cast<int>(param);
        }
        return;
    }
    if (s.dest == Dest::ColorTable) {
        const int v = static_cast<int>(param);
        if (word == Word::Red) {
            red_ = v;
        } else if (word == Word::Green) {
            green_ = v;
        } else if (word == Word::Blue) {
            blue_ = v;
        }
        return;
    }
    if (characterWord(word, hasParam, param)) {
        s.shown = s.charClass == CharClass::Double ? withDoubleByte(s) : s.chr;
        return;
    }
    switch (word) {
        case Word::FontTable:
            s.dest = Dest::FontTable;
            break;
        case Word::ColorTable:
            s.dest = Dest::ColorTable;
            red_ = green_ = blue_ = -1;
            break;
        case Word::AnsiCpg:
            ansiCodePage_ = static_cast<int>(param);
            break;
        case Word::Deff:
            defaultFont_ = static_cast<int>(param);
            formats_.clear();
            break;
        case Word::Uc:
            s.uc = static_cast<int>(std::clamp<qint64>(param, 0, 16));
            break;
        case Word::Pard:
        case Word::Ql:
            s.align = Qt::AlignLeft;
            break;
        case Word::Qc:
            s.align = Qt::AlignHCenter;
            break;
        case Word::Qr:
            s.align = Qt::AlignRight;
            break;
        case Word::Qj:
            s.align = Qt::AlignJustify;
            break;
        case Word::Par:
            paragraph();
            break;
        case Word::Symbol:
            emitChar(QChar(symbol));
            break;
        default:
            break;
    }
}

// Applies a word of the character format; false for any other word.
bool Reader::characterWord(Word word, bool hasParam, qint64 param) {
    GroupState& s = state();
    const bool on = !hasParam || param != 0;
    const int halfPoints =
        hasParam && param > 0 && param < 3276 ? static_cast<int>(param) : kDefaultHalfPoints;
    // Associated properties count only for double-byte text; those of the other sets are the
    // regular ones as far as the editor goes.
    const bool doubleByte = s.charClass == CharClass::Double && !s.complexScript;
    switch (word) {
        case Word::Plain:
            s.chr = CharState();
            s.dbch = DoubleByteSet();
            s.charClass = CharClass::Unset;
            s.complexScript = false;
            break;
        case Word::F:
            s.chr.font = static_cast<int>(param);
            // A font chosen after \dbch is the one of the double-byte text.
            if (s.charClass == CharClass::Double) {
                s.dbch.font = s.chr.font;
            }
            break;
        case Word::Fs:
            s.chr.halfPoints = halfPoints;
            break;
        case Word::B:
            s.chr.bold = on;
            break;
        case Word::I:
            s.chr.italic = on;
            break;
        case Word::Ul:
            s.chr.underline = on;
            break;
        case Word::UlNone:
            s.chr.underline = false;
            break;
        case Word::Cf:
            s.chr.colour = static_cast<int>(std::clamp<qint64>(param, 0, 1 << 16));
            break;
        case Word::Protect:
            s.chr.protect = on;
            break;
        case Word::Af:
            if (doubleByte) {
                s.dbch.font = static_cast<int>(param);
            }
            break;
        case Word::Afs:
            if (doubleByte) {
                s.dbch.halfPoints = halfPoints;
            }
            break;
        case Word::Ab:
            if (doubleByte) {
                s.dbch.bold = on ? 1 : 0;
            }
            break;
        case Word::Ai:
            if (doubleByte) {
                s.dbch.italic = on ? 1 : 0;
            }
            break;
        case Word::Loch:
            s.charClass = CharClass::Low;
            s.complexScript = false;
            break;
        case Word::Hich:
            s.charClass = CharClass::High;
            s.complexScript = false;
            break;
        case Word::Dbch:
            s.charClass = CharClass::Double;
            s.complexScript = false;
            break;
        case Word::Rtlch:
            s.complexScript = true;
            break;
        case Word::Ltrch:
            s.complexScript = false;
            break;
        default:
            return false;
    }
    return true;
}

void Reader::controlSymbol(QChar c) {
    if (c == QLatin1Char('*')) {
        flushBytes();
        state().dest = Dest::Skip;
        return;
    }
    if (skipFallback()) {
        return;
    }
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
        case u'\r':
        case u'\n':
            paragraph();
            break;
        default:
            break;
    }
}

// Whether text_[i] starts a piece that textRun reads.
bool Reader::startsText(qsizetype i) const {
    if (stack_.back().dest != Dest::Text) {
        return false;
    }
    const char16_t* const p = text_.utf16() + i;
    const char16_t* const end = text_.utf16() + text_.size();
    if (*p != u'\\') {
        return skip_ == 0 && bytes_.isEmpty() && !isRawByte(*p);
    }
    // A \u stands for itself whatever it follows; an escaped character may be a stand-in.
    return startsUnicode(p, end) ||
           (skip_ == 0 && end - p > 1 && (p[1] == u'\\' || p[1] == u'{' || p[1] == u'}'));
}

// Most of a text is plain characters, \u with the characters that stand in for them, and the
// escaped \\, \{ and \}, in the format in force: read here in one go up to anything else.
// Returns the index after them.
qsizetype Reader::textRun(qsizetype i) {
    // A control ends a run of \' bytes.
    flushBytes();
    startText(state().shown);
    const int uc = state().uc;
    const char16_t* const begin = text_.utf16();
    const char16_t* const end = begin + text_.size();
    const char16_t* p = begin + i;
    std::u16string& text = paragraphText_;
    bool splits = false;
    int skip = 0;
    while (p < end && skip == 0) {
        const char16_t c = *p;
        if (c == u'\\') {
            if (!startsUnicode(p, end)) {
                if (end - p > 1 && (p[1] == u'\\' || p[1] == u'{' || p[1] == u'}')) {
                    text += p[1];
                    p += 2;
                    continue;
                }
                break;
            }
            const Param param = readUnit(p + 2, end);
            p = param.next;
            const auto unit =
                static_cast<char16_t>(param.value < 0 ? param.value + 65536 : param.value);
            text += unit;
            splits = splits || endsParagraph(unit);
            // The stand-ins: plain characters or \'hh bytes; anything else is left to the
            // general reading.
            // Most often one plain character.
            if (uc == 1 && p < end && isPlainStandIn(*p)) {
                ++p;
                continue;
            }
            for (skip = uc; skip > 0 && p < end; --skip) {
                if (isPlainStandIn(*p)) {
                    ++p;
                } else if (end - p > 3 && p[1] == u'\'' && hexDigit(p[2]) >= 0 &&
                           hexDigit(p[3]) >= 0) {
                    p += 4;
                } else {
                    break;
                }
            }
        } else if (c == u'{' || c == u'}' || isRawByte(c)) {
            break;
        } else {
            // Line ends in RTF are there for the eye only.
            if (c != u'\r' && c != u'\n') {
                text += c;
                splits = splits || endsParagraph(c);
            }
            ++p;
        }
    }
    paragraphSplits_ = paragraphSplits_ || splits;
    skip_ = skip;
    return p - begin;
}

// Reads the control at text_[i] (a backslash); returns the index after it.
qsizetype Reader::parseControl(qsizetype i) {
    const QStringView t = text_;
    const qsizetype n = t.size();
    ++i;
    if (i >= n) {
        return n;
    }
    const QChar first = t.at(i);
    if (first == QLatin1Char('\'')) {
        ++i;
        const int high = i < n ? hexDigit(t.at(i)) : -1;
        const int low = i + 1 < n ? hexDigit(t.at(i + 1)) : -1;
        if (high < 0 || low < 0) {
            // A cut escape: whatever follows is read as text.
            return i;
        }
        if (!skipFallback()) {
            bytes_.append(static_cast<char>(high << 4 | low));
        }
        return i + 2;
    }
    if (!isAsciiLetter(first)) {
        controlSymbol(first);
        return i + 1;
    }
    const qsizetype start = i;
    while (i < n && isAsciiLetter(t.at(i))) {
        ++i;
    }
    const QStringView word = t.mid(start, i - start);
    const auto [param, hasParam, next] = readParam(t.utf16() + i, t.utf16() + n);
    i = next - t.utf16();
    // \u carries every non-ASCII character a box writes: it skips the table.
    const WordInfo info =
        word.size() == 1 && first == QLatin1Char('u') ? WordInfo{Word::U, false} : wordOf(word);
    if (info.dropped) {
        result_.dropped = true;
    }
    // A run of \' bytes ends at any control word.
    if (info.word != Word::Bin) {
        flushBytes();
    }
    controlWord(info.word, hasParam, param, info.symbol);
    if (info.word == Word::Bin && hasParam && param > 0) {
        i = param >= n - i ? n : i + param;
    }
    return i;
}

ReadResult Reader::run() {
    // One edit without undo steps: a document read is a new start, and one edit is fast.
    const bool undo = document_.isUndoRedoEnabled();
    document_.setUndoRedoEnabled(false);
    document_.clear();
    cursor_ = QTextCursor(&document_);
    cursor_.beginEditBlock();
    stack_.reserve(64);
    stack_.push_back(GroupState());
    const qsizetype n = text_.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text_[i];
        if (c == QLatin1Char('{')) {
            flushBytes();
            stack_.push_back(stack_.back());
            ++i;
        } else if (c == QLatin1Char('}')) {
            flushBytes();
            if (state().dest == Dest::FontTable && !fontName_.trimmed().isEmpty()) {
                finishFont();
            }
            if (state().dest == Dest::FontTable && stack_.size() > 1 &&
                stack_[stack_.size() - 2].dest != Dest::FontTable) {
                fontEntry_ = -1;
            }
            // A brace without its opening one is ignored.
            if (stack_.size() > 1) {
                stack_.pop_back();
            }
            skip_ = 0;
            ++i;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            ++i;
        } else if (startsText(i)) {
            i = textRun(i);
        } else if (c == QLatin1Char('\\')) {
            i = parseControl(i);
        } else {
            const char16_t u = c.unicode();
            if (!skipFallback()) {
                // Trail bytes are 0x40 and above in every double-byte code page.
                if (isRawByte(u) || (u >= 0x40 && u < 0x80 && awaitingTrailByte())) {
                    bytes_.append(static_cast<char>(u));
                } else {
                    flushBytes();
                    endEntryOrEmit(c);
                }
            }
            ++i;
        }
    }
    flushBytes();
    flushRun();
    // The last paragraph mark ends the text; it opens no paragraph of its own.
    if (!endsWithPar_) {
        putParagraph(paragraphAlign_);
    }
    cursor_.endEditBlock();
    document_.setUndoRedoEnabled(undo);
    return result_;
}

bool startsAsRtf(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace()) {
        ++i;
    }
    return text.mid(i).startsWith(u"{\\rtf");
}

}  // namespace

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
    if (!startsAsRtf(rtf)) {
        document.setPlainText(rtf);
        return {};
    }
    return Reader(rtf, false, document).run();
}

ReadResult read(const QByteArray& rtf, QTextDocument& document) {
    const QString text = QString::fromLatin1(rtf);
    if (!startsAsRtf(text)) {
        document.setPlainText(QString::fromLocal8Bit(rtf));
        return {};
    }
    return Reader(text, true, document).run();
}

}  // namespace platform::rtf
