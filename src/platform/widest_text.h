#pragma once

#include <QFontMetricsF>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

class QFont;

namespace platform {

class FontWidths;

// The widest of many texts in one font, as QFontMetrics measures each whole. Shaping a text
// costs far more than adding up its characters' advances, so few texts are measured whole:
// those that may be the widest, and wider than the room given, by their characters' advances,
// the kerning of each neighbouring pair and an allowance for pairs the font adjusts, and every
// text holding a character whose width depends on more than its neighbour. The texts are best
// added as they are made, while they are at hand.
class WidestText {
public:
    // Texts that QFontMetrics shows at most room pixels wide are of no interest.
    explicit WidestText(const QFont& font, int room = -1);

    void add(const QString& text);
    // The widest text added, when it is wider than the room; nothing otherwise.
    std::optional<QString> widest();

private:
    // Widths in sixty-fourths of a pixel.
    struct Bound {
        qint64 most;
        QString text;
    };
    // Texts that may be the widest are kept until this many are, then the likeliest of them is
    // measured and those it shows narrower are let go.
    static constexpr size_t kKept = 256;

    // The most the text may be wide; nothing when it is to be measured whole.
    std::optional<qint64> mostOf(const QString& text);
    void settle();
    void measure(const QString& text);

    FontWidths& widths_;
    QFontMetricsF metrics_;
    std::vector<Bound> bounds_;
    size_t settleAt_ = kKept;
    QSet<QString> measured_;
    std::optional<QString> widestText_;
    qint64 widestWidth_;
};

}  // namespace platform
