#pragma once

#include <QString>
#include <QStringView>

// Text compared as SQL Server's default Chinese collation (Chinese_PRC_CI_AS) compares it: letter
// case, character width and kana type count for nothing ("ＨＴ０１" is "ht01", ｱ and あ are ア,
// ｶﾞ is ガ), accents count, trailing blanks are ignored (U+0020 and the ideographic space U+3000,
// although len() leaves out U+0020 only). The embedded engine's TSQL collation and every
// comparison made in memory "as the database does" follow this one rule; texts that differ
// otherwise are ordered by their folded characters' code points.
//
// An index of an embedded file is ordered by the rule it was built under, and its unique keys
// are unique under that rule. A change of the rule (a fold, an order) leaves the indexes of
// every existing file wrong until they are rebuilt: lookups miss rows, and values that now
// compare equal sit in one unique column. So every such change raises kCollationVersion; each
// file records the version its indexes were built under, and opening a file of another version
// rebuilds them first, or refuses the file, unchanged, where two values of a unique index now
// compare equal (db::Connection::open).
namespace db {

// The version of the rule above. Raise it with every change of the rule.
inline constexpr int kCollationVersion = 1;
// The name the embedded engine knows the rule by, in the schema's columns.
inline constexpr char kCollationName[] = "TSQL";

// Negative, zero or positive as a orders before, with or after b; texts in UTF-8.
int compareCollated(const unsigned char* a, int sizeA, const unsigned char* b, int sizeB);
int compareCollated(QStringView a, QStringView b);
// One text for every text that compares equal, for keys of hashes and sets.
QString collationKey(QStringView text);

}  // namespace db
