#include "platform/widest_text.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>
#include <vector>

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

// What the estimate knows of a character.
struct Character {
    qreal advance;
    QChar::Script script;
    bool alone;
    // Set on the em square: fonts kern no pair holding one.
    bool ideograph;
};

// The most each text may be wide: its characters' advances and its neighbouring pairs' kerning,
// each measured once, and an allowance for every pair the font adjusts, as such a pair may be
// set otherwise beside its neighbours (a ligature kerns unlike its letters). The allowance, a
// quarter of the font's size, is more than any font kerns a pair.
class Estimate {
public:
    // Measuring a pair costs as much as measuring a text: the pairs measured stay fewer than
    // the texts.
    Estimate(const QFont& font, qsizetype texts)
        : metrics_(font), allowance_(QFontInfo(font).pixelSize() / 4.0), pairsAtMost_(texts) {}

    // Nothing when one of the text's characters takes its shape from the others, or when its
    // pairs would be more than the texts (then exhausted()).
    std::optional<qreal> most(const QString& text) {
        qreal sum = 0;
        // Text is shaped in runs of one script, and kerning never reaches across runs: a letter
        // of another script starts a run, any other character joins the run it is in.
        QChar::Script run = QChar::Script_Common;
        bool previousIdeograph = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            const Character here = character(c);
            if (!here.alone) {
                return std::nullopt;
            }
            sum += here.advance;
            bool sameRun = true;
            if (here.script != QChar::Script_Common) {
                sameRun = run == QChar::Script_Common || run == here.script;
                run = here.script;
            }
            if (i > 0 && sameRun && !previousIdeograph && !here.ideograph) {
                const std::optional<qreal> kerned = kerning(text[i - 1], c);
                if (!kerned) {
                    return std::nullopt;
                }
                if (*kerned != 0) {
                    sum += *kerned + allowance_;
                }
            }
            previousIdeograph = here.ideograph;
        }
        return sum;
    }

    bool exhausted() const { return exhausted_; }

private:
    Character character(QChar c) {
        auto known = characters_.constFind(c.unicode());
        if (known == characters_.cend()) {
            known = characters_.insert(
                c.unicode(),
                {metrics_.horizontalAdvance(c), c.script(), setAlone(c),
                 c.script() == QChar::Script_Han && c.category() == QChar::Letter_Other});
        }
        return *known;
    }

    // What the pair's shaping adds to its characters' advances.
    std::optional<qreal> kerning(QChar first, QChar second) {
        const quint32 pair = quint32(first.unicode()) << 16 | second.unicode();
        auto known = kerning_.constFind(pair);
        if (known == kerning_.cend()) {
            if (kerning_.size() + 1 >= pairsAtMost_) {
                exhausted_ = true;
                return std::nullopt;
            }
            const QChar both[] = {first, second};
            known = kerning_.insert(pair, metrics_.horizontalAdvance(QString(both, 2)) -
                                              character(first).advance - character(second).advance);
        }
        return *known;
    }

    QFontMetricsF metrics_;
    qreal allowance_;
    qsizetype pairsAtMost_;
    bool exhausted_ = false;
    QHash<char16_t, Character> characters_;
    QHash<quint32, qreal> kerning_;
};

// Texts measured whole, each distinct text once, and the widest of them.
class Measured {
public:
    Measured(const QStringList& texts, const QFont& font) : texts_(texts), metrics_(font) {}

    void measure(qsizetype i) {
        const QString& text = texts_[i];
        if (measured_.contains(text)) {
            return;
        }
        measured_.insert(text);
        const qreal width = metrics_.horizontalAdvance(text);
        if (width > width_) {
            width_ = width;
            widest_ = i;
        }
    }
    qreal width() const { return width_; }
    qsizetype widest() const { return widest_; }

private:
    const QStringList& texts_;
    QFontMetricsF metrics_;
    QSet<QString> measured_;
    qreal width_ = -1;
    qsizetype widest_ = -1;
};

struct Bound {
    qreal most;
    qsizetype at;
};

}  // namespace

qsizetype widestText(const QStringList& texts, const QFont& font) {
    Measured measured(texts, font);
    Estimate estimate(font, texts.size());
    std::vector<Bound> bounds;
    bounds.reserve(static_cast<size_t>(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // A listing repeats a value row after row: a text like the one before adds nothing.
        if (i > 0 && texts[i] == texts[i - 1]) {
            continue;
        }
        if (const std::optional<qreal> most = estimate.most(texts[i])) {
            bounds.push_back({*most, i});
        } else if (estimate.exhausted()) {
            for (const Bound& b : bounds) {
                measured.measure(b.at);
            }
            for (qsizetype j = i; j < texts.size(); ++j) {
                measured.measure(j);
            }
            return measured.widest();
        } else {
            measured.measure(i);
        }
    }
    const auto likeliest =
        std::max_element(bounds.cbegin(), bounds.cend(),
                         [](const Bound& a, const Bound& b) { return a.most < b.most; });
    if (likeliest != bounds.cend()) {
        measured.measure(likeliest->at);
    }
    // Every text that may be wider than the widest measured is measured, the likeliest first.
    std::erase_if(bounds, [&measured](const Bound& b) { return b.most <= measured.width(); });
    std::sort(bounds.begin(), bounds.end(),
              [](const Bound& a, const Bound& b) { return a.most > b.most; });
    for (const Bound& b : bounds) {
        if (b.most <= measured.width()) {
            break;
        }
        measured.measure(b.at);
    }
    return measured.widest();
}

}  // namespace platform
