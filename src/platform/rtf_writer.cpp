/*
 * Turns a QTextDocument into RTF text. A Writer first walks every fragment to build one RunState
 * per character format index, filling the font and colour tables as it goes. It then writes the
 * header with those tables and walks the blocks again, giving each paragraph its alignment and,
 * for each fragment, only the formatting words that differ from the previous run, followed by the
 * escaped text. word() and text() share delimit_, so a control word gets a separating space only
 * when plain text follows it.
 */
#include "platform/rtf_codec.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>

namespace platform::rtf {

namespace {

// What a written text declares: code page 936 and the GB2312 character set for every font.
constexpr int kWrittenCodePage = 936;
constexpr int kWrittenCharset = 134;

// current_ starts from these defaults, so the first switchTo writes only the fields that differ
// from them.
struct RunState {
    int font = 0;
    int halfPoints = kDefaultHalfPoints;
    int colour = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool protect = false;
};

QString familyOf(const QTextCharFormat& f, const QFont& fallback) {
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty()) {
        return families.first();
    }
    return fallback.family();
}

// An invalid colour means the run uses the default colour, entry 0 of the colour table.
QColor colourOf(const QTextCharFormat& f) {
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush) {
        return f.foreground().color();
    }
    return {};
}

// Half-points are the unit of \fs, so 10.5 pt gives 21. A size that rounds to zero or below, such
// as the -1 a pixel-sized font reports, falls back to kDefaultHalfPoints.
int halfPointsOf(const QTextCharFormat& f, const QFont& fallback) {
    const double points =
        f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : fallback.pointSizeF();
    const int half = qRound(points * 2);
    return half > 0 ? half : kDefaultHalfPoints;
}

// Puts down the value in decimal; returns the number of characters.
int putNumber(char16_t* out, int value) {
    // Twelve characters hold any int, since "-2147483648" takes eleven.
    char digits[12];
    const char* const end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    std::copy(std::cbegin(digits), end, out);
    return static_cast<int>(end - digits);
}

// Each Writer serves one run() call, because run() appends to out_ and to the tables without
// clearing them.
class Writer {
public:
    explicit Writer(const QTextDocument& document) : document_(document) {}
    QString run();

private:
    // A control word ends at the first non-letter, so word() sets delimit_ and the next plain
    // character is written after a space.
    void word(QStringView w) {
        out_ += w;
        delimit_ = true;
    }
    void word(QStringView w, int param) {
        char16_t digits[12];
        out_ += w;
        out_ += QStringView(digits, putNumber(digits, param));
        delimit_ = true;
    }
    RunState stateOf(const QTextCharFormat& f, const QFont& fallback);
    void switchTo(const RunState& next);
    void text(QStringView t);
    QString encodedName(const QString& name) const;

    const QTextDocument& document_;
    // Font table in order of first use; a run's font is its index here.
    QStringList fonts_;
    // Colour table without the empty entry 0, so colour index i refers to colours_[i - 1].
    QList<QRgb> colours_;
    // What each character format of the document is written as, by its index.
    QHash<int, RunState> states_;
    QString out_;
    RunState current_;
    bool delimit_ = false;
};

// Writes only the words whose fields changed, then adopts the new state. current_ carries across
// paragraphs, since \pard resets paragraph formatting, not character formatting.
void Writer::switchTo(const RunState& n) {
    RunState& c = current_;
    if (n.font != c.font) {
        word(u"\\f", n.font);
    }
    if (n.halfPoints != c.halfPoints) {
        word(u"\\fs", n.halfPoints);
    }
    if (n.bold != c.bold) {
        word(n.bold ? u"\\b" : u"\\b0");
    }
    if (n.italic != c.italic) {
        word(n.italic ? u"\\i" : u"\\i0");
    }
    if (n.underline != c.underline) {
        word(n.underline ? u"\\ul" : u"\\ulnone");
    }
    if (n.colour != c.colour) {
        word(u"\\cf", n.colour);
    }
    if (n.protect != c.protect) {
        word(n.protect ? u"\\protect" : u"\\protect0");
    }
    c = n;
}

void Writer::text(QStringView t) {
    // The most a character takes: "\\u-32768?".
    constexpr qsizetype kMaxWritten = 9;
    const qsizetype start = out_.size();
    // Grows out_ to the worst case up front and writes through a raw pointer, then trims to what
    // was written. No branch writes more than kMaxWritten units for one input unit.
    out_.resize(start + t.size() * kMaxWritten);
    char16_t* const begin = reinterpret_cast<char16_t*>(out_.data());
    char16_t* d = begin + start;
    const auto put = [&d](std::u16string_view w) { d = std::copy(w.begin(), w.end(), d); };
    for (const QChar ch : t) {
        const char16_t u = ch.unicode();
        // An escaped symbol ends itself, so no space is owed after it.
        if (u == u'\\' || u == u'{' || u == u'}') {
            *d++ = u'\\';
            *d++ = u;
            delimit_ = false;
        } else if (u == u'\t') {
            put(u"\\tab");
            delimit_ = true;
        } else if (u == QChar::LineSeparator) {
            put(u"\\line");
            delimit_ = true;
        } else if (u < 0x20 || u == QChar::ObjectReplacementCharacter) {
            continue;
        } else if (u >= 0x80) {
            // The code unit as a signed 16-bit number, then the "?" a reader without Unicode
            // shows instead.
            put(u"\\u");
            d += putNumber(d, static_cast<qint16>(u));
            *d++ = u'?';
            delimit_ = false;
        } else {
            if (delimit_) {
                *d++ = u' ';
                delimit_ = false;
            }
            *d++ = u;
        }
    }
    out_.resize(d - begin);
}

QString Writer::encodedName(const QString& name) const {
    // Font names are written as 8-bit text. ASCII stays as it is, except the three RTF specials
    // and ';', which ends a table entry. Everything else becomes \'hh bytes in the declared code
    // page, so ';' becomes \'3b.
    QStringEncoder gbk(codePageName(kWrittenCodePage).constData());
    QString out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.unicode() < 0x80 && c != QLatin1Char('\\') && c != QLatin1Char('{') &&
            c != QLatin1Char('}') && c != QLatin1Char(';')) {
            out += c;
            continue;
        }
        // A high surrogate is encoded together with its low half, so the encoder sees a whole
        // character; i then skips both.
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

// Also puts the format's font and colour into the tables.
RunState Writer::stateOf(const QTextCharFormat& f, const QFont& fallback) {
    RunState s;
    const QString family = familyOf(f, fallback);
    // Fonts are matched by family name, so formats that share a family share an entry.
    s.font = static_cast<int>(fonts_.indexOf(family));
    if (s.font < 0) {
        s.font = static_cast<int>(fonts_.size());
        fonts_.append(family);
    }
    if (const QColor colour = colourOf(f); colour.isValid()) {
        // indexOf gives -1 when the colour is absent, which makes 0 here. Appending then gives the
        // new entry's 1-based index, so the first colour seen gets 1.
        s.colour = static_cast<int>(colours_.indexOf(colour.rgb())) + 1;
        if (s.colour == 0) {
            colours_.append(colour.rgb());
            s.colour = static_cast<int>(colours_.size());
        }
    }
    s.halfPoints = halfPointsOf(f, fallback);
    // Only weights heavier than Medium count as bold.
    s.bold = f.fontWeight() > QFont::Medium;
    s.italic = f.fontItalic();
    s.underline = f.fontUnderline();
    s.protect = f.boolProperty(kProtected);
    return s;
}

QString Writer::run() {
    const QFont fallback = document_.defaultFont();
    // This pass must finish before the header is written, because the header's font and colour
    // tables come from these states.
    for (QTextBlock b = document_.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!states_.contains(fragment.charFormatIndex())) {
                states_.insert(fragment.charFormatIndex(),
                               stateOf(fragment.charFormat(), fallback));
            }
        }
    }
    // An empty document still declares one font, so \deff0 refers to an entry.
    if (fonts_.isEmpty()) {
        fonts_.append(fallback.family());
    }
    // Chinese text takes about eight characters of RTF each.
    out_.reserve(document_.characterCount() * 8 + 1024);
    out_ += QStringLiteral("{\\rtf1\\ansi\\ansicpg%1\\deff0\\uc1{\\fonttbl").arg(kWrittenCodePage);
    for (int i = 0; i < fonts_.size(); ++i) {
        out_ += QStringLiteral("{\\f%1\\fnil\\fcharset%2 %3;}")
                    .arg(i)
                    .arg(kWrittenCharset)
                    .arg(encodedName(fonts_.at(i)));
    }
    // The lone ';' is entry 0, the default colour that \cf0 selects.
    out_ += QStringLiteral("}{\\colortbl ;");
    for (const QRgb c : colours_) {
        out_ +=
            QStringLiteral("\\red%1\\green%2\\blue%3;").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
    }
    out_ += QStringLiteral("}\n");
    // Fragment text is sliced from the raw text by document position, which b.position() and the
    // fragment lengths index directly.
    const QString raw = document_.toRawText();
    for (QTextBlock b = document_.begin(); b.isValid(); b = b.next()) {
        // \pard returns the paragraph to left alignment, so left needs no word. Centre is tested
        // first and wins when several flags are set.
        word(u"\\pard");
        const Qt::Alignment align = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (align & Qt::AlignHCenter) {
            word(u"\\qc");
        } else if (align & Qt::AlignJustify) {
            word(u"\\qj");
        } else if (align & Qt::AlignRight) {
            word(u"\\qr");
        }
        // A block's fragments follow one another from its start.
        qsizetype position = b.position();
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            switchTo(states_.value(fragment.charFormatIndex()));
            text(QStringView(raw).sliced(position, fragment.length()));
            position += fragment.length();
        }
        word(u"\\par");
        out_ += QLatin1Char('\n');
        // The newline already ends the \par word, so the next paragraph needs no space.
        delimit_ = false;
    }
    out_ += QLatin1Char('}');
    return out_;
}

}  // namespace

QString write(const QTextDocument& document) {
    return Writer(document).run();
}

}  // namespace platform::rtf
