/*
 * Tests the platform's file helpers: which names taken from data may become files in a folder,
 * what permissions the user's folders get when they are created, and which files may be handed to
 * another program. Names go through both isSafeFileName and fileInFolder, and the two must agree.
 * Opening goes through an InteractionScript, which records each file passed on and the message
 * expected when a file type is refused.
 */
#include <QDir>
#include <QFile>
#include <QTest>

#include "interaction_script.h"
#include "platform/folders.h"
#include "platform/interaction.h"
#include "suite.h"

class FilesTest : public QObject {
    Q_OBJECT

private slots:
    void fileNamesFromDataStayInTheirFolder_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("document number and extension") << "XZ2026-001.docx" << true;
        QTest::newRow("chinese") << "公章.HRE" << true;
        QTest::newRow("dots inside") << "a.b.c" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks") << "   " << false;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("climbs out") << "../etc/passwd" << false;
        QTest::newRow("slash") << "sub/file.txt" << false;
        QTest::newRow("backslash") << "sub\\file.txt" << false;
        QTest::newRow("absolute") << "/tmp/x" << false;
        QTest::newRow("drive") << "C:x.txt" << false;
    }
    void fileNamesFromDataStayInTheirFolder() {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(platform::isSafeFileName(name), safe);
        const QString path = platform::fileInFolder(platform::tempFolder(), name);
        // fileInFolder returns an empty path for exactly the names isSafeFileName refuses, and an
        // accepted name must land directly in the folder once the path is cleaned.
        QCOMPARE(path.isEmpty(), !safe);
        if (safe) {
            QCOMPARE(QDir::cleanPath(path), platform::tempFolder() + QLatin1Char('/') + name);
        }
    }

    // The user's folders hold the database and copies of stored files.
    void newUserFoldersAreTheOwnersAlone() {
        const QString temp = platform::tempFolder();
        const QString templates = platform::templateFolder();
        // Both folders are removed first; the loop asks for them again, and the permission check
        // can only pass if asking creates them anew.
        QVERIFY(QDir(temp).removeRecursively());
        QVERIFY(QDir(templates).removeRecursively());
        for (const QString& folder : {platform::tempFolder(), platform::templateFolder()}) {
            // In Qt's permission flags, 0x7077 keeps the owner, group and other bits and drops the
            // user bits, so the result must be read, write and execute for the owner and nothing
            // for group or others.
            QCOMPARE(QFile::permissions(folder) & QFile::Permissions(0x7077),
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }

    void onlyDocumentsAndPicturesAreOpened_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("opened");
        // Extensions match whatever their case, as DOCX shows.
        QTest::newRow("word") << "/tmp/a.DOCX" << true;
        QTest::newRow("picture") << "/tmp/seal.png" << true;
        QTest::newRow("page") << "/tmp/t.htm" << true;
        QTest::newRow("script") << "/tmp/run.sh" << false;
        QTest::newRow("program") << "/tmp/setup.exe" << false;
        QTest::newRow("desktop entry") << "/tmp/x.desktop" << false;
        QTest::newRow("no extension") << "/tmp/README" << false;
    }
    void onlyDocumentsAndPicturesAreOpened() {
        QFETCH(QString, file);
        QFETCH(bool, opened);
        testsupport::InteractionScript script;
        // Only a refused type is scripted to show this message, and opened() must list the file
        // only when it was accepted.
        if (!opened) {
            script.expectMessage(QStringLiteral("不能打开此类型的文件"));
        }
        QCOMPARE(ui::OpenWithProgram(file), opened);
        QCOMPARE(script.opened(), opened ? QStringList{file} : QStringList{});
    }
};

QELMORA_TEST_SUITE(FilesTest)
#include "tst_files.moc"
