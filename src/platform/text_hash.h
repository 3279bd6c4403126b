#pragma once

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

}  // namespace platform
