#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "suite.h"

#include "catalogue_fixture.h"
#include "platform/app_info.h"
#include "platform/folders.h"

using namespace catalogue;

namespace {

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        return {};
    }
    return path;
}

qint64 addAttachment(FixtureDb& fx, qint64 docId, const QString& number, const QString& title,
                     const QString& type, const QVariant& content) {
    fx.exec(
        QStringLiteral("INSERT INTO XZ文件附件模板 (行政文件ID, 文件编号, 模板标题, 模板文件类型, "
                       "CzyDH, updatedate, 模板内容) VALUES (?, ?, ?, ?, '1002', "
                       "'2025-01-01 00:00:00', ?)"),
        {docId, number, title, type, content});
    return fx.conn().scalar(QStringLiteral("SELECT MAX(ID) FROM XZ文件附件模板")).toLongLong();
}

// Every attachment row: ID, owner, number, title, type, operator, time, content.
QStringList attachments(FixtureDb& fx) {
    QStringList out;
    for (const auto& r : fx.conn().query(QStringLiteral(
             "SELECT ID, 行政文件ID, 文件编号, 模板标题, 模板文件类型, CzyDH, updatedate, "
             "模板内容 FROM XZ文件附件模板 ORDER BY ID"))) {
        out << QStringList{r.text(0),
                           r.text(1),
                           r.text(2),
                           r.text(3),
                           r.text(4),
                           r.text(5),
                           r.text(6),
                           r.isNull(7) ? QStringLiteral("NULL")
                                       : QString::fromUtf8(r.bytes(QStringLiteral("模板内容")))}
                   .join('|');
    }
    return out;
}

}  // namespace

class TestCatalogueAttachments : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx_;
    QTemporaryDir files_;
    qint64 docId_ = 0;
    FixtureDb& db() { return fx_->db(); }

    Window* openOnDocument() {
        Window* w = openCatalogue();
        clickRow(w->MSFlexGrid1, 1);
        clickRow(w->MSFlexGrid2, 1);
        return w;
    }

    void fillAttachment(Window* w, const QString& title, const QString& type, const QString& path) {
        w->Text6->setText(title);
        w->Combo1->setEditText(type);
        w->Text5->setText(path);
    }

private slots:
    void init() {
        fx_ = std::make_unique<Fixture>();
        addType(db(), QStringLiteral("01"), QStringLiteral("行政公文"));
        docId_ = addDocument(db(), {QStringLiteral("A1"), QStringLiteral("发文")});
        addDocument(db(), {QStringLiteral("A2"), QStringLiteral("请示")});
    }
    void cleanup() { fx_.reset(); }

    void listShowsTheDocumentsAttachments() {
        addAttachment(db(), docId_, QStringLiteral("A1"), QStringLiteral("范本"),
                      QStringLiteral("txt"), QByteArray("x"));
        addAttachment(db(), 0, QStringLiteral("A2"), QStringLiteral("别的"), QStringLiteral("doc"),
                      QByteArray("y"));
        InteractionScript script;
        Window* w = openOnDocument();
        QCOMPARE(column(w->MSFlexGrid3, 1), QStringList{"A1"});
        QCOMPARE(column(w->MSFlexGrid3, 2), QStringList{"范本"});
        QCOMPARE(column(w->MSFlexGrid3, 3), QStringList{"txt"});
        QCOMPARE(w->Command11->text(), QStringLiteral("新增"));
        QVERIFY(w->Command11->isEnabled());
        QVERIFY(!w->Command10->isEnabled());
        QVERIFY(!w->Command9->isEnabled());
        QVERIFY(!w->Command14->isEnabled());
        // A type shown, or a new document begun: no saved document, so nothing to attach to.
        clickRow(w->MSFlexGrid1, 1);
        QCOMPARE(w->MSFlexGrid3->Rows(), 1);
        QVERIFY(!w->Command11->isEnabled());
        clickRow(w->MSFlexGrid2, 1);
        click(w->Command6);
        QCOMPARE(w->MSFlexGrid3->Rows(), 1);
        QVERIFY(!w->Command11->isEnabled());
        QVERIFY(!w->Command10->isEnabled());
    }

    // Until a document is shown the attachments have nothing to belong to: the list shows its
    // heading alone, a click in it chooses nothing, and 上传 stores nothing and says nothing.
    void nothingToAttachToBeforeADocumentIsShown() {
        const QString path = writeFile(files_, QStringLiteral("样本.txt"), "x");
        InteractionScript script;
        Window* w = openCatalogue();
        QCOMPARE(w->MSFlexGrid2->Rows(), 1);
        QCOMPARE(w->MSFlexGrid3->Rows(), 1);
        const QRect heading = w->MSFlexGrid3->cellRect(0, 2);
        QTest::mouseClick(w->MSFlexGrid3->viewport(), Qt::LeftButton, {},
                          heading.center() + QPoint(0, heading.height()));
        for (QPushButton* b : {w->Command10, w->Command9, w->Command14}) {
            QVERIFY2(!b->isEnabled(), qPrintable(b->text()));
        }
        // A type shown, its documents listed, none of them shown yet.
        clickRow(w->MSFlexGrid1, 1);
        QCOMPARE(w->MSFlexGrid2->Rows(), 3);
        fillAttachment(w, QStringLiteral("范本"), QStringLiteral("txt"), path);
        QVERIFY(!w->Command10->isEnabled());
        emit w->Command10->clicked();
        QCOMPARE(value(db(), "SELECT COUNT(*) FROM XZ文件附件模板").toInt(), 0);
        QCOMPARE(w->MSFlexGrid3->Rows(), 1);
        QVERIFY(script.messages().isEmpty());
        QVERIFY(!ui::hourglassShown());
    }

    void uploading_data() {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("content");
        QTest::newRow("add") << false << QByteArray("范本内容") << "范本内容";
        QTest::newRow("add empty file") << false << QByteArray() << "NULL";
        QTest::newRow("replace") << true << QByteArray("新内容") << "新内容";
        QTest::newRow("replace from empty file keeps content") << true << QByteArray() << "旧内容";
    }
    void uploading() {
        QFETCH(bool, replace);
        QFETCH(QByteArray, file);
        QFETCH(QString, content);
        if (replace) {
            addAttachment(db(), docId_, QStringLiteral("A1"), QStringLiteral("旧"),
                          QStringLiteral("doc"), QByteArray("旧内容"));
        }
        const QString path = writeFile(files_, QStringLiteral("样本.bin"), file);
        InteractionScript script;
        Window* w = openOnDocument();
        if (replace) {
            clickRow(w->MSFlexGrid3, 1);
            QCOMPARE(w->Text6->text(), QStringLiteral("旧"));
            QCOMPARE(w->Combo1->currentText(), QStringLiteral("doc"));
            QVERIFY(w->Command9->isEnabled());
        } else {
            click(w->Command11);
            QCOMPARE(w->Command11->text(), QStringLiteral("取消新增"));
        }
        script.expectFile(path);
        click(w->cmdBrowser);
        QCOMPARE(w->Text5->text(), path);
        fillAttachment(w, QStringLiteral("  范'本 "), QStringLiteral(" txt "), " " + path + " ");
        click(w->Command10);
        const QString expected = QStringList{QStringLiteral("1"),
                                             QString::number(docId_),
                                             "A1",
                                             "范'本",
                                             "txt",
                                             "1001",
                                             "2026-03-09 07:05:01",
                                             content}
                                     .join('|');
        QCOMPARE(attachments(db()), QStringList{expected});
        QCOMPARE(column(w->MSFlexGrid3, 2), QStringList{"范'本"});
        QCOMPARE(column(w->MSFlexGrid3, 4), QStringList{"1"});
        QCOMPARE(w->MSFlexGrid3->Row(), 1);
        QVERIFY(!ui::hourglassShown());
        if (!replace) {
            // Add mode stays, with its boxes: a second press stores a second, equal row.
            QCOMPARE(w->Command11->text(), QStringLiteral("取消新增"));
            click(w->Command10);
            QCOMPARE(value(db(), "SELECT COUNT(*) FROM XZ文件附件模板").toInt(), 2);
            QCOMPARE(column(w->MSFlexGrid3, 4), (QStringList{"1", "2"}));
        }
    }

    void uploadChecks_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::newRow("name") << "  "
                              << ""
                              << ""
                              << "请输入模板文件名称！";
        QTest::newRow("type") << "范本"
                              << " "
                              << ""
                              << "请输入模板文件类型！";
        QTest::newRow("path") << "范本"
                              << "txt"
                              << " "
                              << "请选择需要添加的文件附件！";
        QTest::newRow("missing file") << "范本"
                                      << "txt"
                                      << "/nonexistent/x.txt"
                                      << "";
        QTest::newRow("folder") << "范本"
                                << "txt"
                                << "/"
                                << "";
    }
    void uploadChecks() {
        QFETCH(QString, title);
        QFETCH(QString, type);
        QFETCH(QString, path);
        QFETCH(QString, message);
        InteractionScript script;
        Window* w = openOnDocument();
        click(w->Command11);
        fillAttachment(w, title, type, path);
        script.expectMessage(message);
        if (message.isEmpty()) {
            script.expectMessage(message);
        }
        click(w->Command10);
        QCOMPARE(script.pending(), 0);
        const ui::MessageCall& box = script.messages().front();
        if (message.isEmpty()) {
            // The reader's box, then the window's: the same failure, titled with the program.
            QCOMPARE(script.messages().size(), 2);
            QCOMPARE(box.title, QStringLiteral("写图像数据出错!"));
            const ui::MessageCall& second = script.messages().last();
            QVERIFY(!box.text.isEmpty());
            QCOMPARE(second.text, box.text);
            QCOMPARE(second.icon, ui::Icon::Information);
            QCOMPARE(second.title, platform::exeName());
        } else {
            QCOMPARE(script.messages().size(), 1);
            QCOMPARE(box.text, message);
            QCOMPARE(box.icon, ui::Icon::Information);
        }
        QCOMPARE(value(db(), "SELECT COUNT(*) FROM XZ文件附件模板").toInt(), 0);
        QCOMPARE(w->MSFlexGrid3->Rows(), 1);
        QVERIFY(!ui::hourglassShown());
    }

    void deleting() {
        addAttachment(db(), docId_, QStringLiteral("A1"), QStringLiteral("一"),
                      QStringLiteral("txt"), QByteArray("1"));
        addAttachment(db(), docId_, QStringLiteral("A1"), QStringLiteral("二"),
                      QStringLiteral("txt"), QByteArray("2"));
        InteractionScript script;
        Window* w = openOnDocument();
        clickRow(w->MSFlexGrid3, 1);
        click(w->Command9);
        QCOMPARE(column(w->MSFlexGrid3, 2), QStringList{"二"});
        QCOMPARE(value(db(), "SELECT group_concat(模板标题) FROM XZ文件附件模板").toString(),
                 QStringLiteral("二"));
        QVERIFY(w->Text6->text().isEmpty());
        QVERIFY(!w->Command9->isEnabled());
    }

    void goneMeanwhile_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("上传") << "Command10";
        QTest::newRow("删除") << "Command9";
        QTest::newRow("查看") << "Command14";
    }
    void goneMeanwhile() {
        QFETCH(QString, button);
        const qint64 gone = addAttachment(db(), docId_, QStringLiteral("A1"), QStringLiteral("一"),
                                          QStringLiteral("txt"), QByteArray("1"));
        addAttachment(db(), docId_, QStringLiteral("A1"), QStringLiteral("二"),
                      QStringLiteral("txt"), QByteArray("2"));
        const QString path = writeFile(files_, QStringLiteral("新.txt"), "new");
        InteractionScript script;
        Window* w = openOnDocument();
        clickRow(w->MSFlexGrid3, 1);
        w->Text5->setText(path);
        db().exec(QStringLiteral("DELETE FROM XZ文件附件模板 WHERE ID = ?"), {gone});
        script.expectMessage(QStringLiteral("该附件已不存在，列表将重新读取"));
        click(w->findChild<QPushButton*>(button));
        QCOMPARE(script.pending(), 0);
        QCOMPARE(column(w->MSFlexGrid3, 2), QStringList{"二"});
        QCOMPARE(value(db(), "SELECT COUNT(*) FROM XZ文件附件模板").toInt(), 1);
        QVERIFY(script.opened().isEmpty());
    }

    // Another console removes the document the list shows, and adds another under its number
    // with an attachment of its own: the user's pick lists none of it, says so once and reads
    // the documents again.
    void pickedDocumentGoneMeanwhile() {
        addAttachment(db(), docId_, QStringLiteral("A1"), QStringLiteral("范本"),
                      QStringLiteral("txt"), QByteArray("x"));
        InteractionScript script;
        Window* w = openCatalogue();
        clickRow(w->MSFlexGrid1, 1);
        db().exec(QStringLiteral("DELETE FROM XZ文件名称 WHERE ID = ?"), {docId_});
        const qint64 again = addDocument(db(), {QStringLiteral("A1"), QStringLiteral("新文件")});
        addAttachment(db(), again, QStringLiteral("A1"), QStringLiteral("新范本"),
                      QStringLiteral("txt"), QByteArray("y"));
        script.expectMessage(QStringLiteral("该文件已不存在，列表将重新读取"), ui::Answer::Ok,
                             [&] { QCOMPARE(w->MSFlexGrid3->Rows(), 1); });
        clickRow(w->MSFlexGrid2, 1);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(w->MSFlexGrid3->Rows(), 1);
        QVERIFY(w->Text3->text().isEmpty());
        QCOMPARE(column(w->MSFlexGrid2, 2), (QStringList{"新文件", "请示"}));
        QVERIFY(!w->Command11->isEnabled());
    }

    void viewing_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("content");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("txt") << "txt" << QVariant(QByteArray("范本\n")) << true << "";
        QTest::newRow("type in capitals") << "DOC" << QVariant(QByteArray("d")) << true << "";
        QTest::newRow("no content")
            << "txt" << QVariant(QMetaType::fromType<QByteArray>()) << false << "";
        QTest::newRow("leaves the folder")
            << "../x" << QVariant(QByteArray("#!")) << false << "不能查看类型为“../x”的附件";
        QTest::newRow("program") << "sh" << QVariant(QByteArray("#!/bin/sh")) << false
                                 << "不能查看类型为“sh”的附件";
    }
    void viewing() {
        QFETCH(QString, type);
        QFETCH(QVariant, content);
        QFETCH(bool, opened);
        QFETCH(QString, refusal);
        // Two attachments of one type: each has a copy of its own.
        addAttachment(db(), docId_, QStringLiteral("A1"), QStringLiteral("别的"), type,
                      QByteArray("other"));
        const qint64 id = addAttachment(db(), docId_, QStringLiteral("A1"), QStringLiteral("范本"),
                                        type, content);
        const QString cache = platform::tempFolder();
        const QStringList before = QDir(cache).entryList(QDir::Files);
        InteractionScript script;
        Window* w = openOnDocument();
        clickRow(w->MSFlexGrid3, 2);
        if (!refusal.isEmpty()) {
            script.expectMessage(refusal);
        }
        click(w->Command14);
        QCOMPARE(script.pending(), 0);
        const QString copy = cache + QStringLiteral("/%1.%2").arg(id).arg(type);
        if (!opened) {
            QVERIFY(script.opened().isEmpty());
            QCOMPARE(QDir(cache).entryList(QDir::Files), before);
            QVERIFY(!QFileInfo::exists(QDir(cache).filePath(QStringLiteral("../x"))));
            return;
        }
        QCOMPARE(script.opened(), QStringList{copy});
        QFile f(copy);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content.toByteArray());
        QCOMPARE(script.messages().size(), 0);
    }
};

QELMORA_TEST_SUITE(TestCatalogueAttachments)
#include "tst_catalogue_attachments.moc"
