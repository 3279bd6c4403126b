#pragma once

#include <QString>

namespace platform {

// The running program's file name without its extension: the program's name on every box
// that shows one, titled with it or left untitled.
QString exeName();
// The program's version, set by the build: major, minor and revision.
int versionMajor();
int versionMinor();
int versionRevision();
// "major.minor.revision".
QString versionText();

}  // namespace platform
