#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>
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

// A text as a QHash key, hashed once by textHash and compared exactly. A view: the text must
// stay as it is while the key is in use, and nothing touches its count of owners. Sixteen bytes,
// so that a large table takes little of the cache.
class HashedText {
public:
    explicit HashedText(QStringView text) : HashedText(text, textHash(text)) {}
    // With the text's textHash worked out beforehand.
    HashedText(QStringView text, size_t hash)
        : data_(text.utf16()),
          size_(static_cast<quint32>(text.size())),
          hash_(static_cast<quint32>(hash)) {}
    // A temporary text is gone before the key is used.
    explicit HashedText(QString&&) = delete;
    HashedText(QString&&, size_t) = delete;

    QStringView text() const { return {data_, static_cast<qsizetype>(size_)}; }

    friend bool operator==(const HashedText& a, const HashedText& b) {
        return a.hash_ == b.hash_ && a.text() == b.text();
    }
    // QHash mixes its seed into this one.
    friend size_t qHash(const HashedText& key) { return key.hash_; }

private:
    const char16_t* data_;
    quint32 size_;
    quint32 hash_;
};

}  // namespace platform
