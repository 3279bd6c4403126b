#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "suite.h"

#include "approvals/bonus_flows.h"
#include "charges/invoicing_items.h"
#include "charges/management_projects.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "platform/list_helpers.h"
#include "platform/tree_view.h"
#include "window_test.h"

using testsupport::click;
using testsupport::FixtureDb;
using testsupport::InteractionScript;

// Codes that another program stored in full width, or followed by an ideographic space, where
// the window lists them in half width and matches the two in memory: it finds what the database
// finds under the column's collation.
namespace {

struct StoredWidth {
    QString name;
    std::function<void(FixtureDb&)> fixture;
    // Opens the window, does what the user does, and reads what the user then sees.
    std::function<QString()> seen;
    QString expected;
};

using Invoicing = frm开票项目设置;
using Bonus = frm奖金类审批流程设置;
using Projects = frm管理处设置;

void addBonusFlow(FixtureDb& db, const QString& departments) {
    db.exec(QStringLiteral("INSERT INTO 奖金类审批流程设置 (ID, 编号, 提交部门, 流水号) VALUES "
                           "(1, 'JL-000001', ?, 1)"),
            {departments});
}

Bonus* openBonus() {
    return testsupport::openFromMenu<Bonus>(QStringLiteral("奖金类审批流程设置"), {1400, 1000});
}

// The departments ticked in the panel, by code.
QString tickedDepartments(Bonus* w) {
    QStringList codes;
    for (int i = 1; i <= w->TreeView2->Count(); ++i) {
        const platform::TreeNode* node = w->TreeView2->NodeAt(i);
        if (node->Checked()) {
            codes << node->Key().mid(1);
        }
    }
    return codes.join(QLatin1Char(','));
}

// A project whose department code is stored as given: the list names the department.
StoredWidth managementDepartment(const QString& name, const QString& department) {
    return {
        .name = name,
        .fixture =
            [department](FixtureDb& db) {
                db.exec(QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 办公地址, "
                                       "GYD_fzrName, 对应部门代号) VALUES ('GL01', '东湖花园', "
                                       "'地址', '负责人', ?)"),
                        {department});
            },
        .seen =
            [] {
                auto* w = testsupport::openFromMenu<Projects>(QStringLiteral("管理项目设置"));
                return testsupport::gridRows(w->Grid6, 1, 5).join(QLatin1Char('/'));
            },
        .expected = QStringLiteral("GL01|东湖花园|地址|财务部|负责人"),
    };
}

const QList<StoredWidth>& storedWidths() {
    static const QList<StoredWidth> rows{
        {
            .name = QStringLiteral("开票项目设置 disk code and rate"),
            .fixture =
                [](FixtureDb& db) {
                    db.exec(
                        QStringLiteral("INSERT INTO SetupSFXM (DH, XM, 显示名称) VALUES "
                                       "('DK01', '物业管理费', '物业费')"));
                    db.exec(
                        QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES "
                                       "('P1', '城南')"));
                    db.exec(QStringLiteral("INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, "
                                           "SKXM, 税率) VALUES ('P1', ?, '101', '物业服务', 6)"),
                            {QStringLiteral("ＤＫ０１")});
                },
            .seen =
                [] {
                    auto* w =
                        testsupport::openFromMenu<Invoicing>(QStringLiteral("增票开票项目设置"));
                    w->Combo1->setCurrentIndex(0);
                    emit w->Combo1->activated(0);
                    return testsupport::gridRows(w->MSFlexGrid1, Invoicing::kItem, Invoicing::kRate)
                        .join(QLatin1Char('/'));
                },
            .expected = QStringLiteral("DK01 物业管理费|物业费||101|物业服务|6"),
        },
        {
            .name = QStringLiteral("奖金类审批流程设置 department ticks"),
            .fixture = [](FixtureDb& db) { addBonusFlow(db, QStringLiteral("|０１０１ 财务部")); },
            .seen =
                [] {
                    Bonus* w = openBonus();
                    testsupport::clickRow(w->MSFlexGrid1, 1);
                    click(w->Command7);
                    return tickedDepartments(w);
                },
            .expected = QStringLiteral("0101"),
        },
        {
            .name = QStringLiteral("奖金类审批流程设置 department taken by another flow"),
            .fixture = [](FixtureDb& db) { addBonusFlow(db, QStringLiteral("|０１０１ 财务部")); },
            .seen =
                [] {
                    Bonus* w = openBonus();
                    click(w->Command4);
                    platform::TreeNode* node = w->TreeView2->Node(QStringLiteral("$0101"));
                    w->TreeView2->setSelectedItem(node);
                    QTest::keyClick(w->TreeView2, Qt::Key_Space);
                    return w->Picture2->isVisible() ? w->Label1[8]->text() : tickedDepartments(w);
                },
            .expected = QStringLiteral("0101 财务部已经在JL-000001提交部门之中，不能重复"),
        },
        managementDepartment(QStringLiteral("管理项目设置 department name"),
                             QStringLiteral("０１０１")),
        managementDepartment(QStringLiteral("管理项目设置 department, a trailing wide blank"),
                             QStringLiteral("0101\u3000")),
    };
    return rows;
}

}  // namespace

class TestStoredWidth : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        db_->addOrganization();
        testsupport::startWindowTest(*db_);
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    void fullWidthCodesMatchTheListed_data() {
        QTest::addColumn<int>("window");
        const QList<StoredWidth>& all = storedWidths();
        for (int i = 0; i < all.size(); ++i) {
            QTest::addRow("%s", qPrintable(all[i].name)) << i;
        }
    }
    void fullWidthCodesMatchTheListed() {
        QFETCH(int, window);
        const StoredWidth& row = storedWidths()[window];
        row.fixture(*db_);
        InteractionScript script;
        QCOMPARE(row.seen(), row.expected);
        QVERIFY(script.messages().isEmpty());
    }
};

QELMORA_TEST_SUITE(TestStoredWidth)
#include "tst_stored_width.moc"
