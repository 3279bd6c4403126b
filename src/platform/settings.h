#pragma once

#include <QString>

namespace platform {

// Per-user settings: one file per application, one group per section, as the design's
// GetSetting(application, section, key) reads them. A missing key reads as an empty text.
QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& fallback = {});
// The file that holds an application's per-user settings.
QString settingsFile(const QString& application);
// True when nobody but the owner can read or write the settings file.
bool settingsFileIsPrivate(const QString& application);

}  // namespace platform
