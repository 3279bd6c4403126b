#include "platform/widest_text.h"

#include <QFont>
#include <QFontInfo>
#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>

namespace platform {

namespace {

// Whether a character's advance alone is its share of a text's width, kerning aside: not a
// mark, a joiner, half of a surrogate pair, a tab or other control, a right-to-left character,
// nor a letter of a script whose letters take their shapes from their neighbours.
bool setAlone(QChar c) {
    switch (c.category()) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return false;
        default:
            break;
    }
    switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
            return false;
        default:
            break;
    }
    switch (c.script()) {
        case QChar::Script_Common:
        case QChar::Script_Latin:
        case QChar::Script_Greek:
        case QChar::Script_Cyrillic:
        case QChar::Script_Han:
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
        case QChar::Script_Bopomofo:
            return true;
        default:
            return false;
    }
}

// Widths in sixty-fourths of a pixel, the unit text is laid out in: their sums are exact.
qint64 unitsOf(qreal pixels) {
    return std::llround(pixels * 64);
}

// What is known of a character once it is measured.
struct Character {
    qint32 advance = -1;
    quint8 script = QChar::Script_Unknown;
    bool alone = false;
    // Set on the em square: fonts kern no pair holding one.
    bool ideograph = false;
};

}  // namespace

// A font's characters and neighbouring pairs, each measured once and kept for the session: the
// same lists are widened time and again.
class FontWidths {
public:
    explicit FontWidths(const QFont& font)
        : metrics_(font),
          allowance_(static_cast<qint32>(unitsOf(QFontInfo(font).pixelSize() / 4.0))) {}

    const Character& character(QChar c) {
        if (const Page* page = pages_[c.unicode() >> 8].get()) {
            if (const Character& known = (*page)[c.unicode() & 0xFF]; known.advance >= 0) {
                return known;
            }
        }
        return measureCharacter(c);
    }

    // Each text added lets one more pair be measured: pairs measured stay fewer than the texts
    // added in the font over the session, as measuring a pair costs as much as measuring a text.
    void textAdded() { ++measurable_; }

    // What the pair's shaping adds to its characters' advances; nothing when it is not known
    // and no more pairs may be measured.
    std::optional<qint32> kerning(QChar first, QChar second) {
        if (ascii(first, second)) {
            if (const qint32 known = asciiKerning_[first.unicode() * kAscii + second.unicode()];
                known != kUnknown) {
                return known;
            }
        } else if (const auto known = kerning_.constFind(key(first, second));
                   known != kerning_.cend()) {
            return *known;
        }
        if (measurable_ <= 0) {
            return std::nullopt;
        }
        --measurable_;
        return measureKerning(first, second);
    }

    // A pair the font adjusts may be set otherwise beside its neighbours (a ligature kerns
    // unlike its letters): each is allowed a quarter of the font's size, more than any font
    // kerns a pair.
    qint32 allowance() const { return allowance_; }

private:
    using Page = std::array<Character, 256>;
    // Pairs of ASCII characters, which make most codes, dates and numbers, are looked up
    // directly.
    static constexpr char16_t kAscii = 128;
    static constexpr qint32 kUnknown = std::numeric_limits<qint32>::min();

    static bool ascii(QChar first, QChar second) {
        return first.unicode() < kAscii && second.unicode() < kAscii;
    }
    static quint32 key(QChar first, QChar second) {
        return quint32(first.unicode()) << 16 | second.unicode();
    }

    Q_DECL_COLD_FUNCTION const Character& measureCharacter(QChar c) {
        std::unique_ptr<Page>& page = pages_[c.unicode() >> 8];
        if (!page) {
            page = std::make_unique<Page>();
        }
        Character& known = (*page)[c.unicode() & 0xFF];
        known = {static_cast<qint32>(unitsOf(metrics_.horizontalAdvance(c))),
                 static_cast<quint8>(c.script()), setAlone(c),
                 c.script() == QChar::Script_Han && c.category() == QChar::Letter_Other};
        return known;
    }

    Q_DECL_COLD_FUNCTION qint32 measureKerning(QChar first, QChar second) {
        const QChar both[] = {first, second};
        const auto kerned =
            static_cast<qint32>(unitsOf(metrics_.horizontalAdvance(QString(both, 2))) -
                                character(first).advance - character(second).advance);
        if (ascii(first, second)) {
            asciiKerning_[first.unicode() * kAscii + second.unicode()] = kerned;
        } else {
            kerning_.insert(key(first, second), kerned);
        }
        return kerned;
    }

    QFontMetricsF metrics_;
    qint32 allowance_;
    std::array<std::unique_ptr<Page>, 256> pages_;
    std::vector<qint32> asciiKerning_ = std::vector<qint32>(kAscii * kAscii, kUnknown);
    QHash<quint32, qint32> kerning_;
    qint64 measurable_ = 0;
};

namespace {

// Fonts equal in every property set their glyphs alike: QFont::key() leaves out the families
// after the first, the hinting and the kerning, which change the glyphs or their widths.
struct FontHash {
    size_t operator()(const QFont& font) const { return qHash(font); }
};

FontWidths& widthsOf(const QFont& font) {
    static std::unordered_map<QFont, std::unique_ptr<FontWidths>, FontHash> fonts;
    std::unique_ptr<FontWidths>& widths = fonts[font];
    if (!widths) {
        widths = std::make_unique<FontWidths>(font);
    }
    return *widths;
}

}  // namespace

// QFontMetrics rounds a width to whole pixels, half a pixel up: the widest a text may be, in
// sixty-fourths, and still be shown at most room pixels wide.
WidestText::WidestText(const QFont& font, int room)
    : widths_(widthsOf(font)), metrics_(font), widestWidth_(qint64{room} * 64 + 31) {}

void WidestText::add(const QString& text) {
    widths_.textAdded();
    const std::optional<qint64> most = mostOf(text);
    if (!most) {
        measure(text);
        return;
    }
    if (*most <= widestWidth_) {
        return;
    }
    bounds_.push_back({*most, text});
    if (bounds_.size() >= settleAt_) {
        settle();
        settleAt_ = std::max(kKept, 2 * bounds_.size());
    }
}

std::optional<QString> WidestText::widest() {
    settle();
    // Every text that may be wider than the widest measured is measured, the likeliest first.
    std::sort(bounds_.begin(), bounds_.end(),
              [](const Bound& a, const Bound& b) { return a.most > b.most; });
    for (const Bound& b : bounds_) {
        if (b.most <= widestWidth_) {
            break;
        }
        measure(b.text);
    }
    bounds_.clear();
    settleAt_ = kKept;
    return widestText_;
}

std::optional<qint64> WidestText::mostOf(const QString& text) {
    qint64 most = 0;
    // Text is shaped in runs of one script, and kerning never reaches across runs: a letter of
    // another script starts a run, any other character joins the run it is in.
    quint8 run = QChar::Script_Common;
    bool previousIdeograph = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const Character& here = widths_.character(c);
        if (!here.alone) {
            return std::nullopt;
        }
        most += here.advance;
        bool sameRun = true;
        if (here.script != QChar::Script_Common) {
            sameRun = run == QChar::Script_Common || run == here.script;
            run = here.script;
        }
        if (i > 0 && sameRun && !previousIdeograph && !here.ideograph) {
            const std::optional<qint32> kerned = widths_.kerning(text[i - 1], c);
            if (!kerned) {
                return std::nullopt;
            }
            if (*kerned != 0) {
                most += *kerned + widths_.allowance();
            }
        }
        previousIdeograph = here.ideograph;
    }
    return most;
}

void WidestText::settle() {
    const auto likeliest =
        std::max_element(bounds_.cbegin(), bounds_.cend(),
                         [](const Bound& a, const Bound& b) { return a.most < b.most; });
    if (likeliest != bounds_.cend()) {
        measure(likeliest->text);
    }
    std::erase_if(bounds_, [this](const Bound& b) { return b.most <= widestWidth_; });
}

void WidestText::measure(const QString& text) {
    if (measured_.contains(text)) {
        return;
    }
    measured_.insert(text);
    const qint64 width = unitsOf(metrics_.horizontalAdvance(text));
    if (width > widestWidth_) {
        widestWidth_ = width;
        widestText_ = text;
    }
}

}  // namespace platform
