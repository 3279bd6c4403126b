#include "platform/app_info.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace platform {

QString exeName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

int versionMajor() {
    return QELMORA_VERSION_MAJOR;
}
int versionMinor() {
    return QELMORA_VERSION_MINOR;
}
int versionRevision() {
    return QELMORA_VERSION_PATCH;
}

QString versionText() {
    return QStringLiteral("%1.%2.%3")
        .arg(versionMajor())
        .arg(versionMinor())
        .arg(versionRevision());
}

}  // namespace platform
