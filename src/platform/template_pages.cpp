#include "platform/template_pages.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

namespace platform::pages {

namespace {

// How much of a page is searched for its meta charset.
constexpr qsizetype kCharsetWindow = 4096;

qsizetype indexOfNoCase(const QString& text, QLatin1String what, qsizetype from) {
    return text.indexOf(what, from, Qt::CaseInsensitive);
}

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\n') || c == QLatin1Char('\f');
}

// Reads the attributes of the tag whose name ends at i, up to its ">". Sets `ref` when one of
// them is src; returns where reading stopped (the text's size at an unclosed quote).
qsizetype readTag(const QString& html, qsizetype i, PictureRef& ref, bool& found) {
    const qsizetype n = html.size();
    while (true) {
        while (i < n && isBlank(html.at(i))) {
            ++i;
        }
        if (i >= n || html.at(i) == QLatin1Char('>')) {
            return i;
        }
        const qsizetype nameStart = i;
        while (i < n && !isBlank(html.at(i)) && html.at(i) != QLatin1Char('=') &&
               html.at(i) != QLatin1Char('>')) {
            ++i;
        }
        const QStringView name = QStringView(html).mid(nameStart, i - nameStart);
        while (i < n && isBlank(html.at(i))) {
            ++i;
        }
        if (i >= n || html.at(i) != QLatin1Char('=')) {
            if (name.isEmpty()) {
                ++i;  // a stray character
            }
            continue;
        }
        ++i;
        while (i < n && isBlank(html.at(i))) {
            ++i;
        }
        qsizetype valueStart = i;
        qsizetype valueEnd = i;
        if (i < n && (html.at(i) == QLatin1Char('"') || html.at(i) == QLatin1Char('\''))) {
            const qsizetype close = html.indexOf(html.at(i), i + 1);
            if (close < 0) {
                return n;
            }
            valueStart = i + 1;
            valueEnd = close;
            i = close + 1;
        } else {
            while (i < n && !isBlank(html.at(i)) && html.at(i) != QLatin1Char('>')) {
                ++i;
            }
            valueEnd = i;
        }
        if (!found && name.compare(QLatin1String("src"), Qt::CaseInsensitive) == 0) {
            ref = {valueStart, html.mid(valueStart, valueEnd - valueStart)};
            found = true;
        }
    }
}

QString decodeUtf8Strict(const QByteArray& bytes, bool& ok) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    ok = !utf8.hasError();
    return text;
}

}  // namespace

QByteArray toStoredText(const QString& text) {
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    char* d = out.data();
    for (const QChar c : text) {
        *d++ = static_cast<char>(c.unicode() & 0xFF);
        *d++ = static_cast<char>(c.unicode() >> 8);
    }
    return out;
}

QString fromStoredText(const QByteArray& bytes) {
    QString out;
    out.resize(bytes.size() / 2);
    QChar* d = out.data();
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        d[i / 2] = QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes.at(i)) |
                                               static_cast<unsigned char>(bytes.at(i + 1)) << 8));
    }
    return out;
}

QString bodyOf(const QString& html) {
    static const QRegularExpression open(QStringLiteral("<body(\\s[^>]*)?>"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = open.match(html);
    if (!m.hasMatch()) {
        return html;
    }
    const qsizetype start = m.capturedEnd();
    const qsizetype end = html.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive);
    if (end < start) {
        return html;
    }
    return html.mid(start, end - start);
}

QString folderPart(const QString& path) {
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? QString() : path.left(cut);
}

QString fileNamePart(const QString& path) {
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

QList<PictureRef> scanPictures(const QString& html) {
    QList<PictureRef> out;
    qsizetype p = indexOfNoCase(html, QLatin1String("<img"), 0);
    while (p >= 0) {
        PictureRef ref;
        bool found = false;
        const qsizetype end = readTag(html, p + 4, ref, found);
        if (found) {
            out.append(ref);
        }
        if (end >= html.size()) {
            break;
        }
        p = indexOfNoCase(html, QLatin1String("<img"), end);
    }
    return out;
}

QString resolveInFolder(const QString& folder, const QString& relative) {
    QString path = relative.trimmed();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || scheme.match(path).hasMatch() ||
        path.contains(QChar(0))) {
        return {};
    }
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const QString& part : parts) {
        if (part == QLatin1String("..")) {
            return {};
        }
    }
    const QString base = QDir::cleanPath(folder);
    const QString full = QDir::cleanPath(base + QLatin1Char('/') + path);
    if (!full.startsWith(base + QLatin1Char('/'))) {
        return {};
    }
    return full;
}

bool readPageFile(const QString& path, QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return false;
    }
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        if (*bom != QStringConverter::Utf8 || bytes.startsWith("\xEF\xBB\xBF")) {
            QStringDecoder decoder(*bom, QStringDecoder::Flag::ConvertInitialBom);
            text = decoder.decode(bytes);
            if (text.startsWith(QChar(QChar::ByteOrderMark))) {
                text.remove(0, 1);
            }
            return true;
        }
    }
    static const QRegularExpression meta(
        QStringLiteral("<meta[^>]*charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9_.:-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = meta.match(QString::fromLatin1(bytes.left(kCharsetWindow)));
    if (m.hasMatch()) {
        QStringDecoder decoder(m.captured(1).toLatin1().constData());
        if (decoder.isValid()) {
            text = decoder.decode(bytes);
            return true;
        }
    }
    bool ok = false;
    text = decodeUtf8Strict(bytes, ok);
    if (!ok) {
        QStringDecoder gb("GB18030");
        text = gb.isValid() ? gb.decode(bytes) : QString::fromLocal8Bit(bytes);
    }
    return true;
}

bool writePageFile(const QString& path, const QString& text, QString* error) {
    QSaveFile file(path);
    QByteArray bytes("\xEF\xBB\xBF");
    bytes += text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error != nullptr) {
            *error = file.errorString();
        }
        return false;
    }
    return true;
}

}  // namespace platform::pages
