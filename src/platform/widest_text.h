#pragma once

#include <QStringList>

class QFont;

namespace platform {

// The index of the widest of the texts in the font, as QFontMetrics measures each whole, -1
// when there are none. Shaping a text costs far more than adding up its characters' advances,
// so few texts are measured whole: those that may be the widest by their characters' advances,
// the kerning of each neighbouring pair and an allowance for pairs the font adjusts, and every
// text holding a character whose width depends on more than its neighbour.
qsizetype widestText(const QStringList& texts, const QFont& font);

}  // namespace platform
