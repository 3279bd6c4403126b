#include <QCommandLineParser>
#include <cstdio>

#include "platform/app_info.h"
#include "platform/application.h"
#include "platform/form.h"
#include "platform/interaction.h"
#include "session/shared_connection.h"
#include "shell/demo_data.h"
#include "shell/login.h"
#include "shell/maintenance_account.h"

namespace {

// The console's own tools: "--create-demo-database" and "--write-maintenance-account".
int runTool(QCoreApplication& app) {
    QCommandLineParser parser;
    const QCommandLineOption demo(QStringLiteral("create-demo-database"),
                                  QStringLiteral("Create the embedded demo database and exit."));
    const QCommandLineOption maintenanceFile(
        QStringLiteral("write-maintenance-account"),
        QStringLiteral("Write the maintenance account file (user name as argument, password "
                       "read from standard input, without echo on a terminal) and exit."),
        QStringLiteral("file"));
    parser.addOption(demo);
    parser.addOption(maintenanceFile);
    parser.addPositionalArgument(QStringLiteral("user"), QStringLiteral("maintenance user name"));
    parser.addHelpOption();
    parser.process(app);
    if (parser.isSet(demo)) {
        try {
            const bool created = CreateDemoDatabase(EmbeddedDatabaseFile());
            std::printf("%s %s\n", created ? "created" : "kept",
                        qPrintable(EmbeddedDatabaseFile()));
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    if (parser.isSet(maintenanceFile) && parser.positionalArguments().size() == 1) {
        return maintenance::writeFileTool(parser.value(maintenanceFile),
                                          parser.positionalArguments().constFirst(), stdin, stdout,
                                          stderr);
    }
    parser.showHelp(1);
}

void nameApplication() {
    QCoreApplication::setOrganizationName(QStringLiteral("Qelmora"));
    QCoreApplication::setApplicationName(QStringLiteral("QelmoraConsole"));
    QCoreApplication::setApplicationVersion(platform::versionText());
}

}  // namespace

int main(int argc, char** argv) {
    // The tools need no display.
    if (argc > 1 && QByteArray(argv[1]).startsWith("--")) {
        QCoreApplication app(argc, argv);
        nameApplication();
        return runTool(app);
    }
    platform::Application app(argc, argv);
    nameApplication();
    ui::setEndProgramCleanup([] { gConn.close(); });

    const QStringList args = QCoreApplication::arguments();
    // The design's command line is one text: the session, "【】", the connection string.
    frmLogin::setCommandLine(args.mid(1).join(QLatin1Char(' ')));
    platform::guard([] { platform::forms::instance<frmLogin>().Show(); });
    const int rc = QApplication::exec();
    gConn.close();
    return rc;
}
