#pragma once

#include <QString>

namespace platform {

// The running program's file name without its extension.
QString exeName();
// "major.minor" parts of the program's version.
int versionMajor();
int versionMinor();

}  // namespace platform
