#include "platform/rtf_codec.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::rtf {

namespace {

constexpr int kDefaultCodePage = 1252;
// A parameter longer than this is cut: RTF parameters are 16- or 32-bit numbers.
constexpr int kMaxParamDigits = 10;
constexpr QChar kLineBreak = QChar(QChar::LineSeparator);
// The marks a document puts at the edges of a frame.
constexpr QChar kFrameStart = QChar(0xFDD0);
constexpr QChar kFrameEnd = QChar(0xFDD1);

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

    bool operator==(const CharState&) const = default;
};

struct CharStateHash {
    size_t operator()(const CharState& s) const {
        const auto flags = static_cast<size_t>(s.bold) | static_cast<size_t>(s.italic) << 1 |
                           static_cast<size_t>(s.underline) << 2 |
                           static_cast<size_t>(s.protect) << 3;
        return qHashMulti(0, s.font, s.halfPoints, s.colour, flags);
    }
};

struct GroupState {
    CharState chr;
    Qt::Alignment align = Qt::AlignLeft;
    Dest dest = Dest::Text;
    int uc = 1;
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

// The control words the reader acts on; any other is ignored.
enum class Word {
    Other,
    Bin,
    U,
    SkippedDestination,
    FontTable,
    ColorTable,
    F,
    FCharset,
    Red,
    Green,
    Blue,
    AnsiCpg,
    Deff,
    Uc,
    Plain,
    Fs,
    B,
    I,
    Ul,
    UlNone,
    Cf,
    Protect,
    Pard,
    Ql,
    Qc,
    Qr,
    Qj,
    Par,
    // A word that stands for one character.
    Symbol
};

struct WordInfo {
    Word word = Word::Other;
    // Marks content the editor leaves out: pictures, objects, tables, lists.
    bool dropped = false;
    // The character of a Symbol word.
    char16_t symbol = 0;
};

// Control words by name, open-addressed: looking words up is much of reading.
class WordTable {
public:
    void add(std::u16string_view name, WordInfo info) {
        size_t i = slotOf(name);
        while (!slots_[i].name.empty()) {
            i = (i + 1) % kSlots;
        }
        slots_[i] = {name, info};
    }
    WordInfo find(std::u16string_view name) const {
        for (size_t i = slotOf(name); !slots_[i].name.empty(); i = (i + 1) % kSlots) {
            if (slots_[i].name == name) {
                return slots_[i].info;
            }
        }
        return {};
    }

private:
    // More than twice the words, so that a look-up rarely takes more than one or two steps.
    static constexpr size_t kSlots = 256;
    struct Slot {
        std::u16string_view name;
        WordInfo info;
    };
    static size_t slotOf(std::u16string_view name) {
        size_t h = name.size();
        for (const char16_t c : name) {
            h = h * 31 + c;
        }
        return (h ^ (h >> 8)) % kSlots;
    }
    std::array<Slot, kSlots> slots_{};
};

WordInfo wordOf(QStringView text) {
    static const WordTable words = [] {
        WordTable m;
        // Destinations whose content the editor does not show.
        for (const char16_t* d :
             {u"info",       u"stylesheet",   u"header",    u"headerl",
              u"headerr",    u"headerf",      u"footer",    u"footerl",
              u"footerr",    u"footerf",      u"footnote",  u"fldinst",
              u"nonshppict", u"shppict",      u"listtable", u"listoverridetable",
              u"revtbl",     u"rsidtbl",      u"filetbl",   u"annotation",
              u"atnid",      u"atnauthor",    u"comment",   u"xe",
              u"tc",         u"private",      u"themedata", u"colorschememapping",
              u"datastore",  u"latentstyles", u"pgdsctbl",  u"generator"}) {
            m.add(d, {Word::SkippedDestination, false});
        }
        m.add(u"pict", {Word::SkippedDestination, true});
        m.add(u"object", {Word::SkippedDestination, true});
        m.add(u"trowd", {Word::Other, true});
        m.add(u"pntext", {Word::Other, true});
        m.add(u"listtext", {Word::Other, true});
        const std::pair<const char16_t*, Word> plain[] = {
            {u"bin", Word::Bin},
            {u"u", Word::U},
            {u"fonttbl", Word::FontTable},
            {u"colortbl", Word::ColorTable},
            {u"f", Word::F},
            {u"fcharset", Word::FCharset},
            {u"red", Word::Red},
            {u"green", Word::Green},
            {u"blue", Word::Blue},
            {u"ansicpg", Word::AnsiCpg},
            {u"deff", Word::Deff},
            {u"uc", Word::Uc},
            {u"plain", Word::Plain},
            {u"fs", Word::Fs},
            {u"b", Word::B},
            {u"i", Word::I},
            {u"ul", Word::Ul},
            {u"ulnone", Word::UlNone},
            {u"cf", Word::Cf},
            {u"protect", Word::Protect},
            {u"pard", Word::Pard},
            {u"ql", Word::Ql},
            {u"qc", Word::Qc},
            {u"qr", Word::Qr},
            {u"qj", Word::Qj},
            {u"par", Word::Par},
            {u"row", Word::Par},
            {u"nestrow", Word::Par},
        };
        for (const auto& [name, word] : plain) {
            m.add(name, {word, false});
        }
        // A table's cells end in a tab.
        const std::pair<const char16_t*, char16_t> symbols[] = {{u"line", kLineBreak.unicode()},
                                                                {u"tab", u'\t'},
                                                                {u"cell", u'\t'},
                                                                {u"nestcell", u'\t'},
                                                                {u"lquote", 0x2018},
                                                                {u"rquote", 0x2019},
                                                                {u"ldblquote", 0x201C},
                                                                {u"rdblquote", 0x201D},
                                                                {u"bullet", 0x2022},
                                                                {u"endash", 0x2013},
                                                                {u"emdash", 0x2014}};
        for (const auto& [name, symbol] : symbols) {
            m.add(name, {Word::Symbol, false, symbol});
        }
        return m;
    }();
    return words.find(std::u16string_view(text.utf16(), static_cast<size_t>(text.size())));
}

class Reader {
public:
    Reader(const QString& text, bool rawBytes, QTextDocument& document)
        : text_(text), rawBytes_(rawBytes), document_(document), cursor_(&document) {}

    ReadResult run();

private:
    GroupState& state() { return stack_.back(); }
    int codePageForText();
    QStringDecoder& decoder(int codePage);
    bool awaitingTrailByte();
    void flushBytes() {
        if (!bytes_.isEmpty()) {
            decodeBytes();
        }
    }
    void decodeBytes();
    void emitText(QStringView text);
    // Called for most characters: the common case stays inline.
    void emitChar(QChar c) {
        if (state().dest != Dest::Text) {
            emitText(QStringView(&c, 1));
            return;
        }
        if (paragraphText_.size() > runStart() && runState_ != state().chr) {
            flushRun();
        }
        runState_ = state().chr;
        paragraphText_ += c.unicode();
        paragraphAlign_ = state().align;
        endsWithPar_ = false;
    }
    size_t runStart() const { return paragraphRuns_.empty() ? 0 : paragraphRuns_.back().end; }
    void flushRun();
    void putParagraph(Qt::Alignment align);
    void paragraph();
    void finishFont();
    void finishColour();
    void controlWord(Word word, bool hasParam, qint64 param, char16_t symbol);
    void controlSymbol(QChar c);
    qsizetype parseControl(qsizetype i);
    QTextCharFormat formatOf(const CharState& s) const;
    const QTextCharFormat* formatFor(const CharState& s);
    bool skipFallback();
    qsizetype plainTextEnd(qsizetype i) const;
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
    int skip_ = 0;
    // A paragraph goes into the document at its end, once its alignment is known: its text,
    // and where each run of one format ends.
    struct Run {
        size_t end;
        const QTextCharFormat* format;
    };
    std::u16string paragraphText_;
    std::vector<Run> paragraphRuns_;
    CharState runState_;
    bool firstParagraph_ = true;
    // The character format of the paragraph mark that opens the next paragraph.
    const QTextCharFormat* markFormat_ = nullptr;
    // Formats made so far, looked up by state while the font and colour tables stay the same.
    std::deque<QTextCharFormat> madeFormats_;
    std::unordered_map<CharState, const QTextCharFormat*, CharStateHash> formats_;
    // The text of one run, in a buffer kept from run to run.
    QString runText_;
    bool endsWithPar_ = false;
    // The alignment in force at the last paragraph's text, for a text that ends without \par.
    Qt::Alignment paragraphAlign_ = Qt::AlignLeft;
    ReadResult result_;
    QHash<int, std::shared_ptr<QStringDecoder>> decoders_;
};

int Reader::codePageForText() {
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
    if (bytes_.isEmpty() || !isDoubleByte(codePageForText())) {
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
    emitText(QString(decoder(codePageForText()).decode(bytes)));
}

void Reader::emitText(QStringView text) {
    switch (state().dest) {
        case Dest::Text:
            if (paragraphText_.size() > runStart() && runState_ != state().chr) {
                flushRun();
            }
            runState_ = state().chr;
            paragraphText_.append(text.utf16(), static_cast<size_t>(text.size()));
            paragraphAlign_ = state().align;
            endsWithPar_ = false;
            break;
        case Dest::FontTable:
            for (const QChar c : text) {
                if (c == QLatin1Char(';')) {
                    finishFont();
                } else {
                    fontName_ += c;
                }
            }
            break;
        case Dest::ColorTable:
            if (text.contains(QLatin1Char(';'))) {
                finishColour();
            }
            break;
        case Dest::Skip:
            break;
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

const QTextCharFormat* Reader::formatFor(const CharState& s) {
    auto it = formats_.find(s);
    if (it == formats_.end()) {
        it = formats_.emplace(s, &madeFormats_.emplace_back(formatOf(s))).first;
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
    const bool splits = std::any_of(paragraphText_.cbegin(), paragraphText_.cend(), [](char16_t c) {
        return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator ||
               c == kFrameStart.unicode() || c == kFrameEnd.unicode();
    });
    const bool alignLast = firstParagraph_ || splits;
    if (!firstParagraph_) {
        QTextBlockFormat block;
        if (!alignLast) {
            block.setAlignment(align);
        }
        cursor_.insertBlock(block, *markFormat_);
    }
    size_t start = 0;
    for (const Run& r : paragraphRuns_) {
        runText_.resize(static_cast<qsizetype>(r.end - start));
        std::copy(paragraphText_.cbegin() + static_cast<ptrdiff_t>(start),
                  paragraphText_.cbegin() + static_cast<ptrdiff_t>(r.end),
                  reinterpret_cast<char16_t*>(runText_.data()));
        cursor_.insertText(runText_, *r.format);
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
}

void Reader::paragraph() {
    flushBytes();
    if (state().dest != Dest::Text) {
        return;
    }
    flushRun();
    putParagraph(state().align);
    markFormat_ = formatFor(state().chr);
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
    const bool on = !hasParam || param != 0;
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
        case Word::Plain:
            s.chr = CharState();
            break;
        case Word::F:
            s.chr.font = static_cast<int>(param);
            break;
        case Word::Fs:
            s.chr.halfPoints = hasParam && param > 0 && param < 3276 ? static_cast<int>(param)
                                                                     : kDefaultHalfPoints;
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

// The end of the text from text_[i] on that goes to the document as it stands.
qsizetype Reader::plainTextEnd(qsizetype i) const {
    const QStringView t = text_;
    const qsizetype n = t.size();
    while (i < n) {
        const char16_t u = t[i].unicode();
        if (u == u'{' || u == u'}' || u == u'\\' || u == u'\r' || u == u'\n' || isRawByte(u)) {
            break;
        }
        ++i;
    }
    return i;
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
        bool ok = false;
        const int value = i + 2 <= n ? t.mid(i, 2).toInt(&ok, 16) : 0;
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
    while (i < n && isAsciiLetter(t.at(i))) {
        ++i;
    }
    const QStringView word = t.mid(start, i - start);
    bool hasParam = false;
    bool negative = false;
    qint64 param = 0;
    if (i < n && t.at(i) == QLatin1Char('-') && i + 1 < n && t.at(i + 1).isDigit()) {
        negative = true;
        ++i;
    }
    int digits = 0;
    while (i < n && t.at(i) >= QLatin1Char('0') && t.at(i) <= QLatin1Char('9')) {
        if (digits++ < kMaxParamDigits) {
            param = param * 10 + (t.at(i).unicode() - u'0');
        }
        hasParam = true;
        ++i;
    }
    if (negative) {
        param = -param;
    }
    if (i < n && t.at(i) == QLatin1Char(' ')) {
        ++i;
    }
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
        } else if (c == QLatin1Char('\\')) {
            i = parseControl(i);
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            ++i;
        } else if (skip_ == 0 && bytes_.isEmpty() && state().dest == Dest::Text &&
                   !isRawByte(c.unicode())) {
            const qsizetype end = plainTextEnd(i);
            emitText(text_.sliced(i, end - i));
            i = end;
        } else {
            const char16_t u = c.unicode();
            if (!skipFallback()) {
                if (isRawByte(u) || (u < 0x80 && awaitingTrailByte())) {
                    bytes_.append(static_cast<char>(u));
                } else {
                    flushBytes();
                    emitChar(c);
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
