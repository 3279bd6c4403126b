#pragma once

#include <QString>
#include <QStringView>

// Text compared as SQL Server's default Chinese collation compares it: letter case and character
// width count for nothing ("ＨＴ０１" is "ht01"), accents and kana count, trailing blanks (U+0020,
// those len() leaves out) are ignored. The embedded engine's TSQL collation and every comparison
// made in memory "as the database does" follow this one rule; texts that differ otherwise are
// ordered by their folded characters' code points.
namespace db {

// The character a character counts as: the full-width forms of ASCII and of a few signs (￥) as
// their narrow ones, the ideographic space as a blank, letters folded to one case.
char32_t collationFold(char32_t c);
// Negative, zero or positive as a orders before, with or after b; texts in UTF-8.
int compareCollated(const unsigned char* a, int sizeA, const unsigned char* b, int sizeB);
int compareCollated(QStringView a, QStringView b);
// One text for every text that compares equal, for keys of hashes and sets.
QString collationKey(QStringView text);

}  // namespace db
