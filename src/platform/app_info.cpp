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

}  // namespace platform
