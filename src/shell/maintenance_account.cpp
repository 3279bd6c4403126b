#include "shell/maintenance_account.h"

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QSettings>
#include <cstdlib>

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

// One line of input without its line end.
QString readLine(FILE* in) {
    char* buffer = nullptr;
    size_t capacity = 0;
    const ssize_t n = ::getline(&buffer, &capacity, in);
    QByteArray line = n > 0 ? QByteArray(buffer, n) : QByteArray();
    std::free(buffer);
    while (line.endsWith('\n') || line.endsWith('\r')) {
        line.chop(1);
    }
    return QString::fromUtf8(line);
}

// A line typed on the terminal without echo. Echo goes off before the prompt, so nothing
// typed after the prompt appears.
QString readHidden(int fd, FILE* in, FILE* out) {
    termios old{};
    const bool quiet = ::tcgetattr(fd, &old) == 0;
    if (quiet) {
        termios silent = old;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(fd, TCSANOW, &silent);
    }
    std::fputs("Password: ", out);
    std::fflush(out);
    const QString line = readLine(in);
    if (quiet) {
        ::tcsetattr(fd, TCSANOW, &old);
    }
    std::fputs("\n", out);
    return line;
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
        s.clear();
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

int writeFileTool(const QString& file, const QString& user, FILE* in, FILE* out, FILE* err) {
    const int fd = ::fileno(in);
    const bool terminal = ::isatty(fd) == 1;
    if (QFileInfo::exists(file)) {
        if (!terminal) {
            std::fprintf(err, "%s exists; it is left as it is (remove it first to replace it)\n",
                         qPrintable(file));
            return 1;
        }
        std::fprintf(out, "%s exists. Replace it? [y/N] ", qPrintable(file));
        std::fflush(out);
        const QString answer = readLine(in).trimmed().toLower();
        if (answer != QLatin1String("y") && answer != QLatin1String("yes")) {
            std::fprintf(err, "%s left as it is\n", qPrintable(file));
            return 1;
        }
    }
    const QString password = terminal ? readHidden(fd, in, out) : readLine(in);
    QString error;
    if (!writeFile(file, user, password, &error)) {
        std::fprintf(err, "%s\n", qPrintable(error));
        return 1;
    }
    std::fprintf(out, "Wrote the maintenance account \"%s\" to %s (PBKDF2-SHA256, %d iterations)\n",
                 qPrintable(user), qPrintable(file), kIterations);
    return 0;
}

}  // namespace maintenance
