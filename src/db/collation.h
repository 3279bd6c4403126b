#pragma once

#include <QString>
#include <QStringView>

// Text compared as SQL Server's default Chinese collation (Chinese_PRC_CI_AS) compares it: letter
// case, character width and kana type count for nothing ("ＨＴ０１" is "ht01", ｱ and あ are ア,
// ｶﾞ is ガ), accents count, trailing blanks are ignored (U+0020 and the ideographic space U+3000,
// although len() leaves out U+0020 only). The embedded engine's TSQL collation and every
// comparison made in memory "as the database does" follow this one rule; texts that differ
// otherwise are ordered by their folded characters' code points.
namespace db {

// Negative, zero or positive as a orders before, with or after b; texts in UTF-8.
int compareCollated(const unsigned char* a, int sizeA, const unsigned char* b, int sizeB);
int compareCollated(QStringView a, QStringView b);
// One text for every text that compares equal, for keys of hashes and sets.
QString collationKey(QStringView text);

}  // namespace db
