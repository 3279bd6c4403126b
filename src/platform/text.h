#pragma once

#include <QString>

// The design's text functions, which differ from Qt's in what they treat as blank.
namespace platform {

// Removes blanks (U+0020 only) at both ends, as the design's Trim does.
QString Trim(const QString& text);
QString RTrim(const QString& text);
QString LTrim(const QString& text);
// The text before the first blank (the whole text when there is none): lists show
// "code name" and take the code back this way.
QString FirstWord(const QString& text);
// Whether two texts are equal as the database's text columns compare them (db/collation.h):
// letter case, character width, kana type and trailing blanks count for nothing.
bool SameText(const QString& a, const QString& b);
// The same text for every text SameText holds equal, for keys of hashes and sets.
QString TextKey(const QString& text);

}  // namespace platform
