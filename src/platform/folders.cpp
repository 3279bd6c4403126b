/*
 * Gives per-user folders under Qt's standard writable locations, creating each on request, and
 * checks file names taken from data before joining them to a folder. templateFolderFor nests under
 * templateFolder, which nests under dataFolder, so asking for one creates the whole chain.
 */
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {

// The user's own folders hold the database and copies of stored files: a folder made here is
// open to its owner alone.
QString ensure(const QString& path) {
    // Permissions are set only when this call creates the folder, and only on the last folder;
    // parents made by mkpath and folders that already exist keep their own.
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return path;
}

}  // namespace

QString dataFolder() {
    return ensure(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString tempFolder() {
    return ensure(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                  QStringLiteral("/Temp"));
}

QString templateFolder() {
    return ensure(dataFolder() + QStringLiteral("/HTMLTemplate"));
}

QString templateFolderFor(qint64 documentId) {
    const QString folder =
        ensure(templateFolder() + QLatin1Char('/') + QString::number(documentId));
    // The picture subfolder is made up front, so callers can write into it directly.
    ensure(folder + QStringLiteral("/fileimg"));
    return folder;
}

bool isSafeFileName(const QString& name) {
    // Rejects blank names, "." and any name containing "..", such as "a..b".
    if (name.trimmed().isEmpty() || name == QLatin1String(".") ||
        name.contains(QLatin1String(".."))) {
        return false;
    }
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char(':')) || name.contains(QChar(0))) {
        return false;
    }
    return !QDir::isAbsolutePath(name);
}

QString fileInFolder(const QString& folder, const QString& name) {
    // A refused name returns an empty text without creating the folder.
    if (!isSafeFileName(name)) {
        return {};
    }
    return ensure(folder) + QLatin1Char('/') + name;
}

}  // namespace platform
