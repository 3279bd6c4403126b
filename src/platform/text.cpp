#include "platform/text.h"

#include "db/collation.h"

namespace platform {

QString LTrim(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' ')) {
        ++i;
    }
    return text.mid(i);
}

QString RTrim(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' ')) {
        --n;
    }
    return text.left(n);
}

QString Trim(const QString& text) {
    return LTrim(RTrim(text));
}

QString FirstWord(const QString& text) {
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? text : text.left(blank);
}

bool SameText(const QString& a, const QString& b) {
    return db::compareCollated(a, b) == 0;
}

QString TextKey(const QString& text) {
    return db::collationKey(text);
}

}  // namespace platform
