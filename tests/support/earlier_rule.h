#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

namespace testsupport {

// An embedded database file as the console wrote it before its files recorded the version of
// the comparison rule: the whole schema, and the rows written, on a raw handle whose collation
// of the schema's name is the rule of that time (bytes in order, ASCII letters in one case,
// trailing U+0020 ignored; width, kana type, other letters' case and U+3000 all counted).
// The file is complete when the object goes.
class EarlierRuleFile {
public:
    explicit EarlierRuleFile(const QString& file);
    ~EarlierRuleFile();
    EarlierRuleFile(const EarlierRuleFile&) = delete;
    EarlierRuleFile& operator=(const EarlierRuleFile&) = delete;

    // Runs one statement that returns no rows, its texts bound in order; throws on a failure.
    EarlierRuleFile& exec(const QString& sql, const QStringList& values = {});

private:
    sqlite3* handle_ = nullptr;
};

}  // namespace testsupport
