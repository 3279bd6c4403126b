#include "db/collation.h"

#include <QChar>
#include <QString>
#include <algorithm>
#include <array>

namespace db {

namespace {

// Beyond the last character: a byte that starts no character in UTF-8 counts as this plus its
// value, so that broken text still has one order.
constexpr char32_t kUndecodable = 0x110000;

constexpr char32_t kIdeographicSpace = 0x3000;
// The spacing voiced and semi-voiced marks ゛ ゜: the combining and the half-width ones count
// as these.
constexpr char32_t kVoicedMark = 0x309B;
constexpr char32_t kSemiVoicedMark = 0x309C;
// The katakana that take a voicing mark lie between ウ (ヴ) and ヽ (ヾ).
constexpr char32_t kFirstVoiceable = 0x30A6;
constexpr char32_t kLastVoiceable = 0x30FD;
// The full-width and half-width forms block, from ！ to ￮.
constexpr char32_t kFirstWidthForm = 0xFF01;
constexpr char32_t kLastWidthForm = 0xFFEE;

constexpr char32_t asciiFold(char32_t c) {
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

// What each form of the block stands for, from the Unicode data: the full-width ones for ASCII
// and a few signs (￥ is ¥), the half-width ones for katakana, Hangul letters and signs (ｱ is
// ア, ﾞ the combining voiced mark).
char32_t otherWidth(char32_t c) {
    static const auto forms = [] {
        std::array<char16_t, kLastWidthForm - kFirstWidthForm + 1> f{};
        for (char32_t form = kFirstWidthForm; form <= kLastWidthForm; ++form) {
            const QChar::Decomposition tag = QChar::decompositionTag(form);
            f[form - kFirstWidthForm] = tag == QChar::Wide || tag == QChar::Narrow
                                            ? QChar::decomposition(form).at(0).unicode()
                                            : static_cast<char16_t>(form);
        }
        return f;
    }();
    return forms[c - kFirstWidthForm];
}

struct VoicedForms {
    char16_t voiced = 0;
    char16_t semiVoiced = 0;
};

// The voiced forms of the katakana that take a mark (none: 0), from the Unicode data: ガ is カ
// with the combining voiced mark.
const VoicedForms& voicedForms(char32_t kana) {
    static const auto forms = [] {
        std::array<VoicedForms, kLastVoiceable - kFirstVoiceable + 1> f{};
        for (char32_t c = kFirstVoiceable; c <= kLastVoiceable + 1; ++c) {
            const QString parts = QChar::decomposition(c);
            if (QChar::decompositionTag(c) != QChar::Canonical || parts.size() != 2 ||
                parts.at(0).unicode() < kFirstVoiceable || parts.at(0).unicode() > kLastVoiceable) {
                continue;
            }
            VoicedForms& base = f[parts.at(0).unicode() - kFirstVoiceable];
            if (parts.at(1).unicode() == 0x3099) {
                base.voiced = static_cast<char16_t>(c);
            } else if (parts.at(1).unicode() == 0x309A) {
                base.semiVoiced = static_cast<char16_t>(c);
            }
        }
        return f;
    }();
    return forms[kana - kFirstVoiceable];
}

// The character a character counts as: the full-width forms of ASCII and of a few signs (￥) as
// their narrow ones, the half-width katakana and Hangul letters as their full-width ones, the
// ideographic space as a blank, hiragana as katakana, letters folded to one case. Texts compare
// besides a kana followed by a voicing mark as the voiced kana (ｶﾞ as ガ).
char32_t collationFold(char32_t c) {
    if (c >= kFirstWidthForm && c <= kLastWidthForm) {
        c = otherWidth(c);
    }
    if (c < 0x80) {
        return asciiFold(c);
    }
    if (c == kIdeographicSpace) {
        return ' ';
    }
    // Hiragana as katakana, the iteration marks ゝ ゞ among them.
    if ((c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E) {
        return c + 0x60;
    }
    // The combining voicing marks as the spacing ones.
    if (c == 0x3099 || c == 0x309A) {
        return c + 2;
    }
    return c > QChar::LastValidCodePoint ? c : QChar::toCaseFolded(c);
}

// Most text compared is ASCII or Chinese: folded here without a call. Chinese characters have
// neither case, width nor kana type.
char32_t fold(char32_t c) {
    if (c < 0x80) {
        return asciiFold(c);
    }
    return c >= 0x3400 && c <= 0x9FFF ? c : collationFold(c);
}

struct Utf8 {
    using Unit = unsigned char;
    static bool continues(Unit u) { return (u & 0xC0) == 0x80; }
    static char32_t next(const Unit* s, qsizetype n, qsizetype& i) {
        const Unit lead = s[i++];
        if (lead < 0x80) {
            return lead;
        }
        int more = 0;
        char32_t c = 0;
        if (lead >= 0xC2 && lead < 0xE0) {
            more = 1;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            more = 2;
            c = lead & 0x0F;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            more = 3;
            c = lead & 0x07;
        } else {
            return kUndecodable + lead;
        }
        const qsizetype start = i;
        for (int k = 0; k < more; ++k) {
            if (i == n || !continues(s[i])) {
                i = start;
                return kUndecodable + lead;
            }
            c = (c << 6) | (s[i++] & 0x3F);
        }
        return c;
    }
    // Units of the blank (U+0020 or U+3000) that ends s[0, n), 0 when none does.
    static qsizetype blankAtEnd(const Unit* s, qsizetype n) {
        if (n == 0 || s[n - 1] < 0x80) {
            return n > 0 && s[n - 1] == ' ' ? 1 : 0;
        }
        return n >= 3 && s[n - 1] == 0x80 && s[n - 2] == 0x80 && s[n - 3] == 0xE3 ? 3 : 0;
    }
    // Whether a voicing mark (U+3099 to U+309C, U+FF9E, U+FF9F) starts at i.
    static bool startsMark(const Unit* s, qsizetype n, qsizetype i) {
        if (n - i < 3) {
            return false;
        }
        const Unit last = s[i + 2];
        return (s[i] == 0xE3 && s[i + 1] == 0x82 && last >= 0x99 && last <= 0x9C) ||
               (s[i] == 0xEF && s[i + 1] == 0xBE && (last == 0x9E || last == 0x9F));
    }
};

struct Utf16 {
    using Unit = char16_t;
    static bool continues(Unit u) { return QChar::isLowSurrogate(u); }
    static char32_t next(const Unit* s, qsizetype n, qsizetype& i) {
        const Unit u = s[i++];
        if (QChar::isHighSurrogate(u) && i < n && QChar::isLowSurrogate(s[i])) {
            return QChar::surrogateToUcs4(u, s[i++]);
        }
        return u;
    }
    static qsizetype blankAtEnd(const Unit* s, qsizetype n) {
        return n > 0 && (s[n - 1] == ' ' || s[n - 1] == kIdeographicSpace) ? 1 : 0;
    }
    static bool startsMark(const Unit* s, qsizetype n, qsizetype i) {
        return i < n && ((s[i] >= 0x3099 && s[i] <= 0x309C) || s[i] == 0xFF9E || s[i] == 0xFF9F);
    }
};

// Trailing blanks count for nothing, the ideographic space among them: the server pads the
// shorter text with blanks, and the ideographic space is a blank of another width.
template <typename Code>
qsizetype withoutTrailingBlanks(const typename Code::Unit* s, qsizetype n) {
    while (const qsizetype blank = Code::blankAtEnd(s, n)) {
        n -= blank;
    }
    return n;
}

// The character that the text holds from i on, folded; a katakana (or hiragana) followed by a
// voicing mark that makes a voiced one counts as that one, as on the server: ｶﾞ, カ゛ and が
// are ガ.
template <typename Code>
char32_t nextFolded(const typename Code::Unit* s, qsizetype n, qsizetype& i) {
    const char32_t c = fold(Code::next(s, n, i));
    if (c < kFirstVoiceable || c > kLastVoiceable || !Code::startsMark(s, n, i)) {
        return c;
    }
    qsizetype after = i;
    const char32_t mark = fold(Code::next(s, n, after));
    const VoicedForms& forms = voicedForms(c);
    const char32_t voiced = mark == kVoicedMark ? forms.voiced : forms.semiVoiced;
    if (voiced == 0) {
        return c;
    }
    i = after;
    return voiced;
}

// Orders the texts by their folded characters, one by one. Runs of identical units are passed
// over without decoding and ASCII letters folded in place; where the texts part on a character
// beyond ASCII, both step back to the start of that character (the units before it are the same
// in both), and on a voicing mark to the kana it belongs to, and compare from there folded.
template <typename Code>
int compareFolded(const typename Code::Unit* a, qsizetype sizeA, const typename Code::Unit* b,
                  qsizetype sizeB) {
    const qsizetype na = withoutTrailingBlanks<Code>(a, sizeA);
    const qsizetype nb = withoutTrailingBlanks<Code>(b, sizeB);
    qsizetype i = 0;
    qsizetype j = 0;
    // Where the present run of identical units began: a character's start in both texts.
    qsizetype runStart = 0;
    for (;;) {
        const qsizetype room = std::min(na - i, nb - j);
        const auto* const pa = a + i;
        const auto* const pb = b + j;
        qsizetype same = 0;
        while (same < room && pa[same] == pb[same]) {
            ++same;
        }
        i += same;
        j += same;
        if (same < room && (pa[same] | pb[same]) < 0x80) {
            const char32_t x = asciiFold(a[i]);
            const char32_t y = asciiFold(b[j]);
            if (x != y) {
                return x < y ? -1 : 1;
            }
            runStart = ++i;
            ++j;
            continue;
        }
        if (i == na && j == nb) {
            return 0;
        }
        if ((i < na && Code::continues(a[i])) || (j < nb && Code::continues(b[j]))) {
            qsizetype back = 0;
            while (i - back > runStart) {
                ++back;
                if (!Code::continues(a[i - back])) {
                    break;
                }
            }
            i -= back;
            j -= back;
        }
        while (i > runStart && (Code::startsMark(a, na, i) || Code::startsMark(b, nb, j))) {
            do {
                --i;
                --j;
            } while (i > runStart && Code::continues(a[i]));
        }
        if (i == na || j == nb) {
            return (i < na ? 1 : 0) - (j < nb ? 1 : 0);
        }
        const char32_t x = nextFolded<Code>(a, na, i);
        const char32_t y = nextFolded<Code>(b, nb, j);
        if (x != y) {
            return x < y ? -1 : 1;
        }
        runStart = i;
    }
}

}  // namespace

int compareCollated(const unsigned char* a, int sizeA, const unsigned char* b, int sizeB) {
    return compareFolded<Utf8>(a, sizeA, b, sizeB);
}

int compareCollated(QStringView a, QStringView b) {
    return compareFolded<Utf16>(a.utf16(), a.size(), b.utf16(), b.size());
}

QString collationKey(QStringView text) {
    const qsizetype n = withoutTrailingBlanks<Utf16>(text.utf16(), text.size());
    QString key;
    key.reserve(n);
    for (qsizetype i = 0; i < n;) {
        key.append(QChar::fromUcs4(nextFolded<Utf16>(text.utf16(), n, i)));
    }
    return key;
}

}  // namespace db
