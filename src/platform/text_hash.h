#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>
#include <functional>
#include <string_view>

namespace platform {

// The hash of a text for the console's tables of codes and keys. Not Qt's qHash: seeded, as
// QHash seeds it, Qt 6.4 hashes a short text in about 150 ns on recent Intel processors, more
// than the rest of adding a node to a tree.
inline size_t textHash(QStringView text) {
    return std::hash<std::u16string_view>{}(std::u16string_view(text.utf16(), text.size()));
}

// A text as a QHash key, hashed once by textHash and compared exactly. The text is shared, not
// copied.
class HashedText {
public:
    explicit HashedText(const QString& text) : text_(text), hash_(textHash(text)) {}

    friend bool operator==(const HashedText& a, const HashedText& b) {
        return a.hash_ == b.hash_ && a.text_ == b.text_;
    }
    // QHash mixes its seed into this one.
    friend size_t qHash(const HashedText& key) { return key.hash_; }

private:
    QString text_;
    size_t hash_;
};

}  // namespace platform
