/*
 * Reads per-user INI settings stored under a fixed organisation name and the application's name.
 * It also reports where that file lives and whether group or other users may read or write it.
 * Each call opens its own QSettings.
 */
#include "platform/settings.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QSettings>

namespace platform {

QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& fallback) {
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Qelmora"), application);
    return s.value(section + QLatin1Char('/') + key, fallback).toString();
}

QString settingsFile(const QString& application) {
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Qelmora"), application);
    return s.fileName();
}

bool settingsFileIsPrivate(const QString& application) {
    const QFileInfo info(settingsFile(application));
    // A file not yet written counts as private.
    if (!info.exists()) {
        return true;
    }
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther;
    return (info.permissions() & others) == 0;
}

}  // namespace platform
