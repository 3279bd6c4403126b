#include "shell/maintenance_account.h"

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QSettings>

namespace maintenance {

namespace {

constexpr int kIterations = 200000;
constexpr int kKeyLength = 32;

QString& testFile() {
    static QString file;
    return file;
}

// Only a file an administrator owns and nobody else can change may name the account.
bool trustworthy(const QString& file) {
    struct stat st {};
    const QByteArray path = QFile::encodeName(file);
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return false;
    }
    return !testFile().isEmpty() || st.st_uid == 0;
}

QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, kKeyLength);
}

bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return diff == 0;
}

}  // namespace

QString defaultFile() {
    return QStringLiteral("/etc/qelmora/maintenance.conf");
}

void setFileForTests(const QString& file) {
    testFile() = file;
}

bool matches(const QString& user, const QString& password) {
    const QString file = testFile().isEmpty() ? defaultFile() : testFile();
    if (user.isEmpty() || !trustworthy(file)) {
        return false;
    }
    QSettings s(file, QSettings::IniFormat);
    const QString storedUser = s.value(QStringLiteral("Maintenance/User")).toString();
    const QByteArray salt =
        QByteArray::fromBase64(s.value(QStringLiteral("Maintenance/Salt")).toByteArray());
    const QByteArray hash =
        QByteArray::fromBase64(s.value(QStringLiteral("Maintenance/Hash")).toByteArray());
    const int iterations = s.value(QStringLiteral("Maintenance/Iterations")).toInt();
    if (storedUser.isEmpty() || salt.isEmpty() || hash.size() != kKeyLength || iterations < 1) {
        return false;
    }
    const bool hashMatches = sameBytes(derive(password, salt, iterations), hash);
    return hashMatches && storedUser == user;
}

bool writeFile(const QString& file, const QString& user, const QString& password, QString* error) {
    if (user.isEmpty() || password.isEmpty()) {
        *error = QStringLiteral("user name and password must not be empty");
        return false;
    }
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                          salt.size() / static_cast<qsizetype>(sizeof(quint32)));
    {
        QSettings s(file, QSettings::IniFormat);
        s.setValue(QStringLiteral("Maintenance/User"), user);
        s.setValue(QStringLiteral("Maintenance/Salt"), salt.toBase64());
        s.setValue(QStringLiteral("Maintenance/Iterations"), kIterations);
        s.setValue(QStringLiteral("Maintenance/Hash"),
                   derive(password, salt, kIterations).toBase64());
        s.sync();
        if (s.status() != QSettings::NoError) {
            *error = QStringLiteral("cannot write %1").arg(file);
            return false;
        }
    }
    QFile::setPermissions(
        file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}

}  // namespace maintenance
