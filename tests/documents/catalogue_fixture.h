/*
 * Seeds the catalogue tests' database and drives the catalogue window. Free helpers insert
 * document types, documents, coding rules and default route steps through a FixtureDb; most then
 * return the new row's ID by reading MAX(ID) right after the insert, so they rely on no other
 * insert coming in between. Fixture builds the FixtureDb, adds an organization and starts the
 * window test in its constructor, and ends the window test in its destructor. A test therefore
 * makes one Fixture before it calls any helper that needs the session or opens the window.
 * failNext installs a trigger that makes statements of one kind on one table abort.
 */
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "documents/document_catalogue.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "open_windows.h"
#include "platform/clock.h"
#include "platform/flex_grid.h"
#include "session/session.h"
#include "session/shared_connection.h"
#include "shell/main_window.h"
#include "window_test.h"

// What the catalogue tests share: types, documents, rules and route steps, and the window.
namespace catalogue {

using testsupport::FixtureDb;
using testsupport::InteractionScript;
using Window = FrmXZ文件类型及名称设置;

// The highest ID in XZ文件类型 is taken to be the row just inserted, which holds while IDs only grow
// and nothing else inserts meanwhile.
inline qint64 addType(FixtureDb& fx, const QString& code, const QString& name) {
    fx.exec(QStringLiteral("INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES (?, ?)"),
            {code, name});
    return fx.conn().scalar(QStringLiteral("SELECT MAX(ID) FROM XZ文件类型")).toLongLong();
}

// The defaults describe a usual document: type 01, level 多级, neither 公告 nor 通知, approval and 公用
// set to 1; a test overrides only the fields it checks.
struct Document {
    QString number;
    QString name;
    QString type = QStringLiteral("01");
    QVariant level = QStringLiteral("多级");
    QVariant announcement = 0;  // 是否公告
    QVariant notice = 0;        // 是否通知
    QVariant approval = 1;
    QVariant common = 1;
};

inline qint64 addDocument(FixtureDb& fx, const Document& d) {
    // 修改路径, 部门主管审批 and 印章名称 are fixed in the SQL as 1, 1 and '公章'; the eight Document fields are
    // bound in the order of the placeholders.
    fx.exec(
        QStringLiteral("INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 是否公告, "
                       "是否通知, 审批文件, 公用, 修改路径, 部门主管审批, 印章名称) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 1, '公章')"),
        {d.number, d.name, d.type, d.level, d.announcement, d.notice, d.approval, d.common});
    return fx.conn().scalar(QStringLiteral("SELECT MAX(ID) FROM XZ文件名称")).toLongLong();
}

// Each flag is written as 1 or 0; unlike the other add helpers, nothing is returned.
inline void addRule(FixtureDb& fx, const QString& number, const QString& name, const QString& head,
                    int digits, bool year, bool month, bool dept) {
    fx.exec(
        QStringLiteral("INSERT INTO 编码规则 (编号, 名称, 文头, 流水号位数, 是否含年, 是否含月, "
                       "是否部门简称) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {number, name, head, digits, year ? 1 : 0, month ? 1 : 0, dept ? 1 : 0});
}

inline qint64 addStep(FixtureDb& fx, const QString& number, int step) {
    // Every step goes to department 0101 and post P02 with 单级流转 and 需要回复 both 0; only the document
    // number and 环节序号 vary.
    fx.exec(QStringLiteral("INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, 岗位编号, "
                           "环节序号, 单级流转, 需要回复) VALUES (?, '0101', 'P02', ?, 0, 0)"),
            {number, step});
    return fx.conn()
        .scalar(QStringLiteral("SELECT MAX(ID) FROM XZ文件默认流转路径设置"))
        .toLongLong();
}

// "ID:number" of every step of the document's route, by ID.
inline QString stepNumbers(FixtureDb& fx, const QString& number) {
    return testsupport::numberPairs(
        fx.conn(),
        QStringLiteral(
            "SELECT ID, 环节序号 FROM XZ文件默认流转路径设置 WHERE 文件编号 = ? ORDER BY ID"),
        {number});
}

inline QVariant value(FixtureDb& fx, const QString& sql, const QVariantList& params = {}) {
    return fx.conn().scalar(sql, params);
}

inline Window* openCatalogue() {
    return testsupport::openFromMenu<Window>(QStringLiteral("文件类型及名称设置"));
}

using testsupport::click;

// The row is set before the signal is emitted, so that it is already current when the Click
// receivers run.
inline void clickRow(platform::FlexGrid* g, int row) {
    g->setRow(row);
    emit g->Click();
}

using testsupport::column;

using testsupport::rowOf;

// Makes the next statement of the kind on the table fail, as a dropped connection does.
inline void failNext(FixtureDb& fx, const QString& kind, const QString& table) {
    // The trigger name holds the kind alone, so a second call with the same kind fails even for
    // another table because the name is taken. The trigger stays until dropped and aborts each
    // such statement with 连接已断开.
    fx.exec(QStringLiteral("CREATE TRIGGER fail_%1 BEFORE %1 ON %2 BEGIN "
                           "SELECT RAISE(ABORT, '连接已断开'); END")
                .arg(kind, table));
}

// The usual start of a test: an organization, the session and a fixed clock.
class Fixture {
public:
    // The organization is added first, so it already exists when the window test starts.
    Fixture() : db_(std::make_unique<FixtureDb>()) {
        db_->addOrganization();
        testsupport::startWindowTest(*db_);
    }
    // db_ itself is handed over, not the database it points to.
    ~Fixture() { testsupport::endWindowTest(db_); }
    FixtureDb& db() { return *db_; }

private:
    std::unique_ptr<FixtureDb> db_;
};

}  // namespace catalogue
