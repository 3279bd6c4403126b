#include "db/collation.h"

#include <QChar>
#include <algorithm>

namespace db {

namespace {

// Beyond the last character: a byte that starts no character in UTF-8 counts as this plus its
// value, so that broken text still has one order.
constexpr char32_t kUndecodable = 0x110000;

constexpr char32_t asciiFold(char32_t c) {
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

// Most text compared is ASCII or Chinese: folded here without a call. Chinese characters have
// neither case nor width.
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
};

template <typename Unit>
qsizetype withoutTrailingBlanks(const Unit* s, qsizetype n) {
    while (n > 0 && s[n - 1] == ' ') {
        --n;
    }
    return n;
}

// Orders the texts by their folded characters, one by one. Runs of identical units are passed
// over without decoding and ASCII letters folded in place; where the texts part on a character
// beyond ASCII, both step back to the start of that character (the units before it are the same
// in both) and compare it folded.
template <typename Code>
int compareFolded(const typename Code::Unit* a, qsizetype sizeA, const typename Code::Unit* b,
                  qsizetype sizeB) {
    const qsizetype na = withoutTrailingBlanks(a, sizeA);
    const qsizetype nb = withoutTrailingBlanks(b, sizeB);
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
        if (i == na || j == nb) {
            return (i < na ? 1 : 0) - (j < nb ? 1 : 0);
        }
        const char32_t x = Code::next(a, na, i);
        const char32_t y = Code::next(b, nb, j);
        if (x != y) {
            const char32_t fx = fold(x);
            const char32_t fy = fold(y);
            if (fx != fy) {
                return fx < fy ? -1 : 1;
            }
        }
        runStart = i;
    }
}

}  // namespace

char32_t collationFold(char32_t c) {
    // The full-width forms of ¢ £ ¬ ¯ ¦ ¥ ₩.
    static constexpr char32_t kWideSigns[] = {0xA2, 0xA3, 0xAC, 0xAF, 0xA6, 0xA5, 0x20A9};
    if (c >= 0xFF01 && c <= 0xFF5E) {
        return asciiFold(c - 0xFEE0);
    }
    if (c == 0x3000) {
        return ' ';
    }
    if (c >= 0xFFE0 && c <= 0xFFE6) {
        return kWideSigns[c - 0xFFE0];
    }
    if (c < 0x80) {
        return asciiFold(c);
    }
    return c > QChar::LastValidCodePoint ? c : QChar::toCaseFolded(c);
}

int compareCollated(const unsigned char* a, int sizeA, const unsigned char* b, int sizeB) {
    return compareFolded<Utf8>(a, sizeA, b, sizeB);
}

int compareCollated(QStringView a, QStringView b) {
    return compareFolded<Utf16>(a.utf16(), a.size(), b.utf16(), b.size());
}

QString collationKey(QStringView text) {
    const qsizetype n = withoutTrailingBlanks(text.utf16(), text.size());
    QString key;
    key.reserve(n);
    for (qsizetype i = 0; i < n;) {
        key.append(QChar::fromUcs4(collationFold(Utf16::next(text.utf16(), n, i))));
    }
    return key;
}

}  // namespace db
