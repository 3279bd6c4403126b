#include "session/shared_connection.h"

#include "platform/folders.h"
#include "platform/interaction.h"
#include "platform/settings.h"

namespace {

const QString kSettingsApp = QStringLiteral("Qelmora2011");
const QString kSection = QStringLiteral("DBConfig");

// Every value from the settings goes in single quotes, a quote inside doubled, so that no
// value can end its attribute early or add one of its own.
QString quoted(const QString& value) {
    QString v = value;
    v.replace(QLatin1String("'"), QLatin1String("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

}  // namespace

bool OpenConnection() {
    try {
        gConn.setLoginTimeout(30);
        gConn.open(gConnString);
        return true;
    } catch (const std::exception& e) {
        const auto* dbError = dynamic_cast<const db::DbError*>(&e);
        const QString description =
            dbError != nullptr ? dbError->description() : QString::fromUtf8(e.what());
        ui::MsgBox(QStringLiteral("错误信息：") + description, ui::Buttons::Ok,
                   ui::Icon::Information, QStringLiteral("信息文本"));
        return false;
    }
}

void ReopenConnection() {
    gConn.close();
    gConn.open(gConnString);
}

QString EmbeddedDatabaseFile() {
    return platform::dataFolder() + QStringLiteral("/qelmora.db");
}

QString EmbeddedConnectionString() {
    return QStringLiteral("Provider=SQLite;Data Source=") + quoted(EmbeddedDatabaseFile());
}

QString ConnectionStringFromSettings() {
    const QString svr = platform::GetSetting(kSettingsApp, kSection, QStringLiteral("Svr"));
    if (svr.isEmpty()) {
        return EmbeddedConnectionString();
    }
    const QString uid = platform::GetSetting(kSettingsApp, kSection, QStringLiteral("UID"));
    const QString dbName = platform::GetSetting(kSettingsApp, kSection, QStringLiteral("DBname"));
    QString pwd = platform::GetSetting(kSettingsApp, kSection, QStringLiteral("PWD"));
    if (!pwd.isEmpty() && !platform::settingsFileIsPrivate(kSettingsApp)) {
        ui::MsgBox(QStringLiteral("配置文件 %1 可被其他用户读取，其中的数据库密码不予使用。"
                                  "请将该文件设为仅本人可读写（chmod 600）。")
                       .arg(platform::settingsFile(kSettingsApp)),
                   ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("连接提示"));
        pwd.clear();
    }
    return QStringLiteral("Provider=SQLOLEDB.1;Password=") + quoted(pwd) +
           QStringLiteral(";Persist Security Info=False;User ID=") + quoted(uid) +
           QStringLiteral(";Initial Catalog=") + quoted(dbName) + QStringLiteral(";Data Source=") +
           quoted(svr);
}
