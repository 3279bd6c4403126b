/*
 * Builds the parent-gone cases for three charge windows: invoicing items, receipt-period nature
 * accounts and management projects. Invoicing tax rows are filed under a project code and a charge
 * item code, and nature settings under a charge item code. kItemRemoved and kItemAddedAgain have
 * another console delete charge item 2 and add another item under code 2, with kItemGone as the
 * expected message. Each section has its own fixture, opener, case builder and list.
 * parentGoneCharges concatenates the lists.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "parent_gone.h"

#include "charges/invoicing_items.h"
#include "charges/management_projects.h"
#include "charges/receipt_period_accounts.h"
#include "editor_tables.h"
#include "platform/flex_grid.h"
#include "window_test.h"

namespace testsupport {

namespace {

// The other console's removal of charge item 2, and another item it adds under that code.
const QString kItemRemoved = QStringLiteral("DELETE FROM SetupSFXM WHERE DH = '2'");
// The item added again has another name but the same category, 停车收费, so it lists where item 2 did.
const QString kItemAddedAgain = QStringLiteral(
    "INSERT INTO SetupSFXM (DH, XM, 显示名称, 收费类别) VALUES ('2', '装修押金', '押金', "
    "'停车收费')");
const QString kItemGone = QStringLiteral("收费项目“2 停车费”已被修改或删除，列表将重新读取");

// ---- 开票项目设置: a project's tax settings, filed under its code and a charge item's ----

using Invoicing = frm开票项目设置;

// Adds charge items 1 and 2, projects P1 and P2, and one tax row for P1 and item 1. Item 2 has no
// row under P1, so saveParking writes a new one.
void invoicingFixture(FixtureDb& db) {
    const QString item =
        QStringLiteral("INSERT INTO SetupSFXM (DH, XM, 显示名称, 收费类别) VALUES (?, ?, ?, ?)");
    db.exec(item, {QStringLiteral("1"), QStringLiteral("物业管理费"), QStringLiteral("物业费"),
                   QStringLiteral("日常收费")});
    db.exec(item, {QStringLiteral("2"), QStringLiteral("停车费"), QStringLiteral("停车费"),
                   QStringLiteral("停车收费")});
    for (const char* code : {"P1", "P2"}) {
        db.exec(QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES (?, '项目')"),
                {QString::fromUtf8(code)});
    }
    db.exec(
        QStringLiteral("INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率) VALUES "
                       "('P1', '1', '101', '物业服务', 6)"));
}

// setCurrentIndex does not emit activated, so the signal is sent by hand so the window loads P1's
// rows.
QWidget* openInvoicing() {
    auto* w = openFromMenu<Invoicing>(QStringLiteral("增票开票项目设置"));
    const int p1 = w->Combo1->findText(QStringLiteral("P1 项目"));
    w->Combo1->setCurrentIndex(p1);
    emit w->Combo1->activated(p1);
    return w;
}

// Writes disk code 102, name and rate 3 into grid row 2, where item 2 is expected to list, then
// saves with Command1.
void saveParking(Invoicing* w) {
    w->MSFlexGrid1->setTextMatrix(2, Invoicing::kDiskCode, QStringLiteral("102"));
    w->MSFlexGrid1->setTextMatrix(2, Invoicing::kDiskName, QStringLiteral("停车服务"));
    w->MSFlexGrid1->setTextMatrix(2, Invoicing::kRate, QStringLiteral("3"));
    click(w->Command1);
}

// Clicking Label2 fills List1 with the other projects; the first, P2, is checked and Command4
// applies P1's rows to it.
void copyToP2(Invoicing* w) {
    QTest::mouseClick(w->Label2, Qt::LeftButton);
    w->List1->item(0)->setCheckState(Qt::Checked);
    click(w->Command4);
}

// The shown project gone: the projects are read again, none chosen.
bool noProjectChosen(QWidget* w) {
    // Besides no choice and a disabled save, the project combo must hold as many entries as the
    // projects now stored.
    auto* window = as<Invoicing>(w);
    return window->Combo1->currentIndex() < 0 && !window->Command1->isEnabled() &&
           window->List1->count() == 0 &&
           window->Combo1->count() == table(QStringLiteral("SELECT GYD_ID FROM 设置管理处")).size();
}

// A copy's target gone: P1 stays shown, with the other projects as stored now.
bool p1StillShown(QWidget* w) {
    // The copy list must hold every stored project except P1.
    auto* window = as<Invoicing>(w);
    return window->Combo1->currentText() == QStringLiteral("P1 项目") &&
           window->Command1->isEnabled() && window->Label2->isEnabled() &&
           window->List1->count() ==
               table(QStringLiteral("SELECT GYD_ID FROM 设置管理处 WHERE GYD_DH <> 'P1'")).size();
}

// A charge item gone: P1 stays shown, with the items as stored now and none of the typed cells.
bool itemsReadAgain(QWidget* w) {
    // The grid must hold one row per stored item and none named "2 停车费", since the item added
    // again has another name. The typed 102 must also be gone.
    auto* window = as<Invoicing>(w);
    return p1StillShown(w) &&
           window->MSFlexGrid1->Rows() - 1 ==
               table(QStringLiteral("SELECT DH FROM SetupSFXM")).size() &&
           rowOf(window->MSFlexGrid1, Invoicing::kItem, QStringLiteral("2 停车费")) < 0 &&
           !column(window->MSFlexGrid1, Invoicing::kDiskCode).contains(QStringLiteral("102"));
}

ParentGone invoicingCase(const QString& name, QStringList remove, QStringList addAgain,
                         std::function<void(Invoicing*)> write, QString message,
                         std::function<bool(QWidget*)> readAgain, QStringList questions = {}) {
    return {
        .name = QStringLiteral("开票项目设置 ") + name,
        .fixture = invoicingFixture,
        .open = openInvoicing,
        .remove = std::move(remove),
        .addAgain = std::move(addAgain),
        .write = [write](QWidget* w) { write(as<Invoicing>(w)); },
        .rows = QStringLiteral(
            "SELECT ID, 管理处, DH, 应税科目, SKDH, SKXM, 税率 FROM 税控盘收费项目设置"),
        .message = std::move(message),
        .readAgain = std::move(readAgain),
        .questions = std::move(questions),
    };
}

// A copy carries P1's rows, one of them filed under charge item 2.
ParentGone copiedItemCase() {
    // Adds P1's own row for item 2, so the copy carries it. The check leaves out itemsReadAgain's
    // test for 102, because that value comes from the stored row.
    ParentGone row = invoicingCase(
        QStringLiteral("应用到其他项目, a copied row's charge item gone"), {kItemRemoved},
        {kItemAddedAgain}, copyToP2, kItemGone,
        [](QWidget* w) {
            auto* window = as<Invoicing>(w);
            return p1StillShown(w) &&
                   window->MSFlexGrid1->Rows() - 1 ==
                       table(QStringLiteral("SELECT DH FROM SetupSFXM")).size() &&
                   rowOf(window->MSFlexGrid1, Invoicing::kItem, QStringLiteral("2 停车费")) < 0;
        },
        {QStringLiteral("一旦应用到所选项目")});
    row.fixture = [](FixtureDb& db) {
        invoicingFixture(db);
        db.exec(
            QStringLiteral("INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率) VALUES "
                           "('P1', '2', '102', '停车服务', 3)"));
    };
    return row;
}

// Formats the deletion of the project with the given code.
QStringList projectRemoved(const char* code) {
    return {
        QStringLiteral("DELETE FROM 设置管理处 WHERE GYD_DH = '%1'").arg(QString::fromUtf8(code))};
}

QStringList projectAddedAgain(const char* code) {
    return {QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES ('%1', '新项目')")
                .arg(QString::fromUtf8(code))};
}

// Five cases: the shown project gone on save, item 2 gone on save, the copy's target gone, the
// copy's source gone, and a copied row's item gone.
QList<ParentGone> invoicingRows() {
    const QString projectGone = QStringLiteral("该项目已不存在，列表将重新读取");
    const QStringList copyQuestion{QStringLiteral("一旦应用到所选项目")};
    return {
        invoicingCase(QStringLiteral("保存"), projectRemoved("P1"), projectAddedAgain("P1"),
                      saveParking, projectGone, noProjectChosen),
        invoicingCase(QStringLiteral("保存, a row under two records"), {kItemRemoved},
                      {kItemAddedAgain}, saveParking, kItemGone, itemsReadAgain),
        invoicingCase(QStringLiteral("应用到其他项目, a copy's target gone"), projectRemoved("P2"),
                      projectAddedAgain("P2"), copyToP2,
                      QStringLiteral("项目“P2 项目”已不存在，列表将重新读取"), p1StillShown,
                      copyQuestion),
        invoicingCase(QStringLiteral("应用到其他项目, a copy's source gone"), projectRemoved("P1"),
                      projectAddedAgain("P1"), copyToP2, projectGone, noProjectChosen,
                      copyQuestion),
        copiedItemCase(),
    };
}

// ---- 收款年月性质对应科目设置: a setting filed under a charge item's code ----

using Natures = frm收款年月性质对应科目设置;

// One charge item 2 in category 停车收费, one account 2241, and one 收历年 setting filed under item 2.
void naturesFixture(FixtureDb& db) {
    db.exec(
        QStringLiteral("INSERT INTO SetupSFXM (DH, XM, 收费类别) VALUES ('2', '停车费', "
                       "'停车收费')"));
    db.exec(
        QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('2241', "
                       "'其他应付款')"));
    db.exec(
        QStringLiteral("INSERT INTO 收款年月性质对应科目设置 (收费项目代号, 收费项目名称, 性质, "
                       "对应科目代号) VALUES ('2', '停车费', '收历年', '2241')"));
}

// As in openInvoicing, activated is emitted by hand so the window loads the 停车收费 items.
QWidget* openNatures() {
    auto* w = openFromMenu<Natures>(QStringLiteral("收费年月性质对应科目设置"));
    const int parking = w->Combo2->findText(QStringLiteral("停车收费"));
    w->Combo2->setCurrentIndex(parking);
    emit w->Combo2->activated(parking);
    return w;
}

// The write runs the caller's step, then chooses Option1[1] and saves with Command2.
ParentGone naturesCase(const QString& name, std::function<void(Natures*)> write) {
    return {
        .name = QStringLiteral("收款年月性质对应科目设置 ") + name,
        .fixture = naturesFixture,
        .open = openNatures,
        .remove = {kItemRemoved},
        .addAgain = {kItemAddedAgain},
        .write =
            [write](QWidget* w) {
                Natures* window = as<Natures>(w);
                write(window);
                click(window->Option1[1]);
                click(window->Command2);
            },
        .rows = QStringLiteral("SELECT * FROM 收款年月性质对应科目设置"),
        .message = kItemGone,
        .readAgain =
            [](QWidget* w) {
                Natures* window = as<Natures>(w);
                // The item combo must have nothing chosen and no "2 停车费" entry, since the item
                // added again is named 装修押金.
                return window->Combo1->currentIndex() < 0 &&
                       window->Combo1->findText(QStringLiteral("2 停车费")) < 0;
            },
    };
}

// 新增 picks the first item and types account 2241; 修改 picks the stored setting in grid row 1.
QList<ParentGone> naturesRows() {
    return {
        naturesCase(QStringLiteral("新增"),
                    [](Natures* w) {
                        w->Combo1->setCurrentIndex(0);
                        w->Text1[0]->setText(QStringLiteral("2241"));
                        w->Text1[1]->setText(QStringLiteral("其他应付款"));
                    }),
        naturesCase(QStringLiteral("修改"), [](Natures* w) { clickRow(w->MSFlexGrid1, 1); }),
    };
}

// ---- 管理项目设置: a project's lock row filed under its code, and its interface flag written to
// every row of the code ----

using Projects = frm管理处设置;

// Adds projects GL01 and GL02 and opens on grid row 2, returning nullptr unless the code field
// reads GL02. The other console deletes GL02 and adds another GL02 with a later start date.
ParentGone projectRow(const QString& name, std::function<void(Projects*)> write,
                      const QString& rows) {
    return {
        .name = QStringLiteral("管理项目设置 ") + name,
        .fixture =
            [](FixtureDb& db) {
                db.addOrganization();
                for (const char* code : {"GL01", "GL02"}) {
                    db.exec(QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 开始日期) "
                                           "VALUES (?, '项目', '2026-01-05')"),
                            {QString::fromUtf8(code)});
                }
            },
        .open =
            [] {
                auto* w = openFromMenu<Projects>(QStringLiteral("管理项目设置"));
                clickRow(w->Grid6, 2);
                return w->Text9(0) == QStringLiteral("GL02") ? w : nullptr;
            },
        .remove = {QStringLiteral("DELETE FROM 设置管理处 WHERE GYD_DH = 'GL02'")},
        .addAgain = {QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 开始日期) VALUES "
                                    "('GL02', '新项目', '2026-03-01')")},
        .write = [write](QWidget* w) { write(as<Projects>(w)); },
        .rows = rows,
        .message = QStringLiteral("该项目已不存在，列表将重新读取"),
        .readAgain =
            [](QWidget* w) {
                Projects* window = as<Projects>(w);
                // Both checkboxes must be disabled and the grid must hold one row per stored
                // project.
                return window->Text9(0).isEmpty() && !window->Check1->isEnabled() &&
                       !window->Check2->isEnabled() &&
                       window->Grid6->Rows() - 1 ==
                           table(QStringLiteral("SELECT GYD_ID FROM 设置管理处")).size();
            },
    };
}

// Check1 writes lock rows in 房产信息编辑设定; Check2 writes the interface flag into 设置管理处.
QList<ParentGone> projectRows() {
    return {
        projectRow(
            QStringLiteral("产业信息锁定"), [](Projects* w) { w->Check1->click(); },
            QStringLiteral("SELECT ID, 管理处, 锁定 FROM 房产信息编辑设定")),
        projectRow(
            QStringLiteral("允许接口调用"), [](Projects* w) { w->Check2->click(); },
            QStringLiteral("SELECT GYD_ID, GYD_DH, 接口调用 FROM 设置管理处")),
    };
}

}  // namespace

// Invoicing, natures and project cases, in that order.
QList<ParentGone> parentGoneCharges() {
    return invoicingRows() + naturesRows() + projectRows();
}

}  // namespace testsupport
