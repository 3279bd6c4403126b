#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "suite.h"

#include "accounts/expense_categories.h"
#include "approvals/bonus_flows.h"
#include "approvals/expense_claim_paths.h"
#include "budget/budget_window.h"
#include "charges/housing_natures.h"
#include "charges/invoicing_items.h"
#include "contracts/contract_types.h"
#include "document_fixtures.h"
#include "documents/body_template.h"
#include "documents/default_route.h"
#include "documents/document_catalogue.h"
#include "documents/using_departments.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "modal.h"
#include "pictures.h"
#include "platform/flex_grid.h"
#include "platform/form.h"
#include "platform/panel_keys.h"
#include "platform/tree_view.h"
#include "seals/seal_register.h"
#include "seals/urgency_levels.h"
#include "window_test.h"

using testsupport::click;
using testsupport::FixtureDb;
using testsupport::InteractionScript;
using testsupport::openFromMenu;

// Every panel that opens over its window's controls with buttons of its own: Esc is its 取消,
// Tab and Shift+Tab go round its own controls only, and nothing it covers takes the focus.
namespace {

using Check = std::function<void(QWidget&)>;

struct PanelCase {
    QString name;
    std::function<void(FixtureDb&)> fixture;
    // Opens the window and the panel as the user does, and runs the checks while it is open
    // (inside the window's modal loop for a modal window).
    std::function<void(const Check&)> open;
    QString panel;
    // Controls of the window outside the panel that act for it while it is open.
    QStringList own;
    // The panel is closed, as the window shows it.
    std::function<bool(QWidget&)> closed;
    // The control that gets the focus back when Esc closes the panel; none when it kept it.
    QString opener;
    // What Esc must leave as it was.
    QString stored;
    // A question the window asks on the way to the panel, answered 是.
    QString asked = {};
    // The panel's window is modal: no other window takes a key while it is open.
    bool modal = false;
};

template <class W>
W& as(QWidget& w) {
    return dynamic_cast<W&>(w);
}

QWidget* named(QWidget& window, const QString& name) {
    return window.findChild<QWidget*>(name);
}

// An account, a charge item filed under it and a project.
void addInvoicing(FixtureDb& db) {
    db.exec(
        QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('2221', '应交税费')"));
    db.exec(
        QStringLiteral("INSERT INTO SetupSFXM (DH, XM, 显示名称, 应税科目) "
                       "VALUES ('1', '物业管理费', '物业费', '2221')"));
    db.exec(QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES ('P1', '城南')"));
}

frm开票项目设置* openInvoicing() {
    auto* w = openFromMenu<frm开票项目设置>(QStringLiteral("增票开票项目设置"));
    w->Combo1->setCurrentIndex(0);
    emit w->Combo1->activated(0);
    return w;
}

const char* kSystem =
    "INSERT INTO 预算体系索引 (体系编号, 体系名称, 预算计划字, 部门类别代号, 预算类型, 预算控制, "
    "起始日期) VALUES ('S1', '一号体系', '字', '01', '预算主表', '月度控制', '2026-01-01')";

QList<PanelCase> cases() {
    return {
        {QStringLiteral("印章设置 印章管理部门"),
         [](FixtureDb& db) { db.addOrganization(); },
         [](const Check& check) {
             auto* w = openFromMenu<frm印章设置>(QStringLiteral("印章设置"));
             click(w->Command5);
             click(w->Command1);
             check(*w);
         },
         QStringLiteral("Picture4"),
         {},
         [](QWidget& w) {
             auto& s = as<frm印章设置>(w);
             return !s.Picture4->isVisible() && s.Text5->text().isEmpty();
         },
         QStringLiteral("Command1"),
         QStringLiteral("SELECT * FROM XZ印章设置")},

        {QStringLiteral("文件类型的使用部门 部门"),
         [](FixtureDb& db) {
             db.addOrganization();
             db.exec(QStringLiteral(
                 "INSERT INTO XZ文件名称 (文件编号, 文件名称) VALUES ('XZ01', '部门费用请示')"));
         },
         [](const Check& check) {
             QVERIFY(testsupport::whileModal<UsingDeptDialog>(
                 [] {
                     frm文件类型的使用部门::Open(
                         QStringLiteral("部门费用请示"), QStringLiteral("XZ01"),
                         testsupport::shownDocument(QStringLiteral("XZ01")).id());
                 },
                 [&](UsingDeptDialog& d) {
                     click(d.Command1);
                     click(d.Command5);
                     check(d);
                     d.Unload();
                 }));
         },
         QStringLiteral("TreeView1"),
         {QStringLiteral("Label3(0)"), QStringLiteral("Label3(1)")},
         [](QWidget& w) {
             auto& d = as<UsingDeptDialog>(w);
             return d.isVisible() && !d.TreeView1->isVisible() &&
                    d.MSFlexGrid1->TextMatrix(1, 1).isEmpty();
         },
         QStringLiteral("Command5"),
         QStringLiteral("SELECT * FROM 文件使用部门设置"),
         {},
         true},

        {QStringLiteral("开票项目设置 接口文件目录"),
         {},
         [](const Check& check) {
             auto* w = openFromMenu<frm开票项目设置>(QStringLiteral("增票开票项目设置"));
             w->Picture2->show();
             click(w->Command6[0]);
             check(*w);
         },
         QStringLiteral("Picture3"),
         {},
         [](QWidget& w) {
             auto& s = as<frm开票项目设置>(w);
             // The directory panel it was opened from stays open.
             return !s.Picture3->isVisible() && s.Picture2->isVisible() &&
                    s.Text2[0]->text().isEmpty();
         },
         QStringLiteral("Command6(0)"),
         {}},

        {QStringLiteral("开票项目设置 应税科目"),
         addInvoicing,
         [](const Check& check) {
             auto* w = openInvoicing();
             testsupport::clickCell(w->MSFlexGrid1, 1, frm开票项目设置::kAccount);
             click(w->Command3);
             check(*w);
         },
         QStringLiteral("Picture5"),
         {},
         [](QWidget& w) { return !as<frm开票项目设置>(w).Picture5->isVisible(); },
         QStringLiteral("Command3"),
         QStringLiteral("SELECT * FROM 税控盘收费项目设置")},

        {QStringLiteral("开票项目设置 应用到其他项目"),
         addInvoicing,
         [](const Check& check) {
             auto* w = openInvoicing();
             QTest::mouseClick(w->Label2, Qt::LeftButton);
             check(*w);
         },
         QStringLiteral("Picture1"),
         {},
         [](QWidget& w) { return !as<frm开票项目设置>(w).Picture1->isVisible(); },
         {},
         QStringLiteral("SELECT * FROM 税控盘收费项目设置")},

        {QStringLiteral("奖金类审批流程设置 提交部门"),
         [](FixtureDb& db) { db.addOrganization(); },
         [](const Check& check) {
             auto* w = openFromMenu<frm奖金类审批流程设置>(QStringLiteral("奖金类审批流程设置"));
             click(w->Command4);
             w->TreeView2->Node(QStringLiteral("$0101"))->setCheckState(0, Qt::Checked);
             check(*w);
         },
         QStringLiteral("Picture1"),
         {},
         [](QWidget& w) { return !as<frm奖金类审批流程设置>(w).Picture1->isVisible(); },
         QStringLiteral("Command4"),
         QStringLiteral("SELECT * FROM 奖金类审批流程设置")},

        {QStringLiteral("文件默认流转路径设置 单级选择"),
         [](FixtureDb& db) {
             db.addOrganization();
             db.exec(
                 QStringLiteral("INSERT INTO XZ文件名称 (文件编号, 文件名称, 流程类型) "
                                "VALUES ('D1', '发文', '单级')"));
         },
         [](const Check& check) {
             testsupport::showMainWindow();
             frmXZ文件默认流转路径设置::Open(QStringLiteral("发文"), false,
                                             testsupport::shownDocument(QStringLiteral("D1")));
             auto* w = platform::forms::existing<frmXZ文件默认流转路径设置>();
             click(w->Command6);
             w->TreeView1->Node(QStringLiteral("$0101"))->setCheckState(0, Qt::Checked);
             check(*w);
         },
         QStringLiteral("TreeView1"),
         {QStringLiteral("Command6"), QStringLiteral("Command9")},
         [](QWidget& w) {
             auto& r = as<frmXZ文件默认流转路径设置>(w);
             return r.Command6->text() == QStringLiteral("新增") &&
                    r.Command9->text() == QStringLiteral("保存");
         },
         {},
         QStringLiteral("SELECT * FROM XZ文件默认流转路径设置")},

        {QStringLiteral("预算计划体系设置 复制体系"),
         [](FixtureDb& db) {
             db.addOrganization();
             db.exec(QString::fromUtf8(kSystem));
         },
         [](const Check& check) {
             auto* w = openFromMenu<Frm预算计划体系设置>(QStringLiteral("预算计划体系设置"));
             testsupport::clickRow(w->MSFlexGrid1, 1);
             click(w->Command16);
             check(*w);
         },
         QStringLiteral("Frame10"),
         {},
         [](QWidget& w) { return !as<Frm预算计划体系设置>(w).Frame10->isVisible(); },
         QStringLiteral("Command16"),
         QStringLiteral("SELECT * FROM 预算体系索引")},

        {QStringLiteral("印章设置 作废原因"),
         [](FixtureDb& db) {
             db.addOrganization();
             db.exec(QStringLiteral("INSERT INTO XZ印章设置 (编号, 名称, 文件, 高度, 宽度, 部门, "
                                    "岗位) VALUES ('AAAAAAAAAAAAAAA', '公章', ?, 4, 4, '0101', "
                                    "'P02')"),
                     {testsupport::pictureBytes({40, 30}, "BMP")});
         },
         [](const Check& check) {
             auto* w = openFromMenu<frm印章设置>(QStringLiteral("印章设置"));
             testsupport::clickRow(w->MSFlexGrid1, 1);
             click(w->Command7);
             check(*w);
         },
         QStringLiteral("Picture5"),
         {},
         [](QWidget& w) { return !as<frm印章设置>(w).Picture5->isVisible(); },
         QStringLiteral("Command7"),
         QStringLiteral("SELECT * FROM XZ印章设置"),
         QStringLiteral("是否要停止使用公章这个印章？")},

        {QStringLiteral("奖金类审批流程设置 提示"),
         [](FixtureDb& db) {
             db.addOrganization();
             db.exec(
                 QStringLiteral("INSERT INTO 奖金类审批流程设置 (ID, 编号, 提交部门, 流水号) "
                                "VALUES (1, 'JL-000001', '|0101 财务部', 1)"));
         },
         [](const Check& check) {
             auto* w = openFromMenu<frm奖金类审批流程设置>(QStringLiteral("奖金类审批流程设置"),
                                                           {1400, 1000});
             click(w->Command4);
             // A department another flow has already: the panel says so.
             w->TreeView2->setSelectedItem(w->TreeView2->Node(QStringLiteral("$0101")));
             QTest::keyClick(w->TreeView2, Qt::Key_Space);
             check(*w);
         },
         QStringLiteral("Picture2"),
         {},
         [](QWidget& w) {
             auto& f = as<frm奖金类审批流程设置>(w);
             // The department panel it was opened over stays open, the department unticked.
             return !f.Picture2->isVisible() && f.Picture1->isVisible() &&
                    !f.TreeView2->Node(QStringLiteral("$0101"))->Checked();
         },
         QStringLiteral("TreeView2"),
         QStringLiteral("SELECT * FROM 奖金类审批流程设置")},

        {QStringLiteral("会计科目类别设置 对应科目"),
         [](FixtureDb& db) {
             db.exec(QStringLiteral("INSERT INTO 科目类别 (类别, 终止) VALUES ('办公费用', 0)"));
         },
         [](const Check& check) {
             auto* w = openFromMenu<frm会计科目类别设置>(QStringLiteral("会计科目类别设置"));
             testsupport::clickCell(w->MSFlexGrid1, 1, 3);
             check(*w);
         },
         QStringLiteral("Picture1"),
         {},
         [](QWidget& w) { return !as<frm会计科目类别设置>(w).Picture1->isVisible(); },
         QStringLiteral("MSFlexGrid1"),
         QStringLiteral("SELECT * FROM 科目类别对应科目")},

        {QStringLiteral("报销审批路径设置 审批组"),
         [](FixtureDb& db) { db.addOrganization(); },
         [](const Check& check) {
             auto* w = openFromMenu<frm报销审批路径设置>(QStringLiteral("报销审批路径设置"));
             w->Option1[1]->click();
             emit w->Label2->linkActivated(QStringLiteral("#"));
             check(*w);
         },
         QStringLiteral("Picture2"),
         {},
         [](QWidget& w) { return !as<frm报销审批路径设置>(w).Picture2->isVisible(); },
         {},
         QStringLiteral("SELECT * FROM 报销审批路径设置")},

        {QStringLiteral("文件紧急程度及处理时限设置 岗位"),
         [](FixtureDb& db) {
             db.addOrganization();
             db.exec(QStringLiteral(
                 "INSERT INTO XZ紧急程度 (序, 紧急程度, 时限) VALUES (1, '特急', 4)"));
         },
         [](const Check& check) {
             auto* w = openFromMenu<frm文件紧急程度及处理时限设置>(
                 QStringLiteral("文件紧急程度及处理时限设置"));
             testsupport::clickCell(w->MSFlexGrid1, 1, 3);
             click(w->Command7);
             check(*w);
         },
         QStringLiteral("Picture1"),
         {},
         [](QWidget& w) { return !as<frm文件紧急程度及处理时限设置>(w).Picture1->isVisible(); },
         {},
         QStringLiteral("SELECT * FROM XZ紧急程度")},

        {QStringLiteral("文件模板设置 网页源代码"),
         testsupport::documentCatalogueFixture,
         [](const Check& check) {
             auto* catalogue =
                 openFromMenu<FrmXZ文件类型及名称设置>(QStringLiteral("文件类型及名称设置"));
             testsupport::clickRow(catalogue->MSFlexGrid1, 1);
             testsupport::clickRow(catalogue->MSFlexGrid2, 1);
             QVERIFY(
                 testsupport::whileModal<frmXZ文件模板设置>([&] { click(catalogue->Command13); },
                                                            [&](frmXZ文件模板设置& d) {
                                                                click(d.Check1);
                                                                click(d.Command5);
                                                                check(d);
                                                                d.Unload();
                                                            }));
         },
         QStringLiteral("Picture3"),
         {},
         [](QWidget& w) {
             auto& d = as<frmXZ文件模板设置>(w);
             return d.isVisible() && !d.Picture3->isVisible() && d.Picture2->isVisible();
         },
         QStringLiteral("Command5"),
         QStringLiteral("SELECT * FROM XZ文件模板"),
         {},
         true},
    };
}

bool ownedBy(const QWidget* w, QWidget& panel, QWidget& window, const QStringList& own) {
    for (const QWidget* p = w; p != nullptr; p = p->parentWidget()) {
        if (p == &panel || (own.contains(p->objectName()) && window.isAncestorOf(p))) {
            return true;
        }
    }
    return false;
}

QString nameOf(const QWidget* w) {
    return w == nullptr ? QStringLiteral("nothing") : w->objectName();
}

// A control of the window that the panel lies over, and that would take the focus by a click.
QWidget* coveredBy(QWidget& panel, QWidget& window, const QStringList& own) {
    const QRect over(panel.mapToGlobal(QPoint(0, 0)), panel.size());
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) != 0 &&
            w->focusProxy() == nullptr && !ownedBy(w, panel, window, own) &&
            QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).intersects(over)) {
            return w;
        }
    }
    return nullptr;
}

// The controls of the panel, and those outside that act for it, that a user reaches by Tab.
QSet<QString> stopsOf(QWidget& panel, QWidget& window, const QStringList& own) {
    QList<QWidget*> all = panel.findChildren<QWidget*>();
    all << &panel;
    for (const QString& name : own) {
        all << named(window, name);
    }
    QSet<QString> stops;
    for (const QWidget* w : all) {
        const auto* radio = qobject_cast<const QRadioButton*>(w);
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) != 0 &&
            w->focusProxy() == nullptr && (radio == nullptr || radio->isChecked())) {
            stops << w->objectName();
        }
    }
    return stops;
}

// b is read before a: further left on the same line, or on a line above.
bool readBefore(const QRect& b, const QRect& a) {
    const bool sameLine = std::abs(a.top() - b.top()) < std::min(a.height(), b.height()) / 2;
    return sameLine ? b.left() < a.left() : b.top() < a.top();
}

// Where one round of Tab among the panel's own controls goes back to a control read before:
// in reading order that happens once, from the last control to the first.
QStringList goesBack(const QList<QWidget*>& visits, QWidget& panel, QWidget& window) {
    QList<QWidget*> round;
    for (QWidget* w : visits) {
        if (round.contains(w)) {
            break;
        }
        if (w == &panel || panel.isAncestorOf(w)) {
            round << w;
        }
    }
    const auto place = [&window](const QWidget* w) {
        return QRect(w->mapTo(&window, QPoint(0, 0)), w->size());
    };
    QStringList out;
    for (qsizetype i = 0; i < round.size(); ++i) {
        QWidget* from = round[i];
        QWidget* to = round[(i + 1) % round.size()];
        if (readBefore(place(to), place(from))) {
            out << QStringLiteral("%1 to %2").arg(nameOf(from), nameOf(to));
        }
    }
    return out;
}

// What the user does in another window while a panel is open in the first.
enum class Elsewhere {
    Tab,
    Backtab,
    Esc,
    Mnemonic,
    ThirdWindow,
    BackToThePanel,
    PanelWindowClosed,
};

QMdiSubWindow* current() {
    return platform::mdiHost()->currentSubWindow();
}

bool focusIn(const QWidget* window) {
    return QApplication::focusWidget() != nullptr &&
           window->isAncestorOf(QApplication::focusWidget());
}

}  // namespace

Q_DECLARE_METATYPE(Elsewhere)

class TestPanelKeys : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

    // The case's rows and the box its window asks on the way; what it stores beforehand.
    QStringList prepare(const PanelCase& c, InteractionScript& script) {
        if (c.fixture) {
            c.fixture(*db_);
        }
        if (!c.asked.isEmpty()) {
            script.expectMessage(c.asked, ui::Answer::Yes);
        }
        return c.stored.isEmpty() ? QStringList() : testsupport::table(*db_, c.stored);
    }

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        testsupport::startWindowTest(*db_);
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    void tabStaysInThePanelAndEscCancels_data() { testsupport::addCaseRows(cases()); }
    void tabStaysInThePanelAndEscCancels() {
        QFETCH(int, index);
        const PanelCase c = cases()[index];
        InteractionScript script;
        const QStringList before = prepare(c, script);
        c.open([&](QWidget& window) {
            QApplication::setActiveWindow(window.window());
            QWidget* panel = named(window, c.panel);
            QVERIFY2(panel != nullptr && panel->isVisible(), qPrintable(c.panel));
            const auto owned = [&](const QWidget* w) { return ownedBy(w, *panel, window, c.own); };
            QVERIFY2(owned(QApplication::focusWidget()),
                     qPrintable(QStringLiteral("the panel opens with the focus on %1")
                                    .arg(nameOf(QApplication::focusWidget()))));

            // Round and round the panel both ways, reaching each of its controls.
            QSet<QString> reached;
            QList<QWidget*> forward;
            for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
                for (int i = 0; i < 12; ++i) {
                    QTest::keyClick(QApplication::focusWidget(), key);
                    QWidget* now = QApplication::focusWidget();
                    QVERIFY2(owned(now), qPrintable(QStringLiteral("Tab goes to %1, outside %2")
                                                        .arg(nameOf(now), c.panel)));
                    reached << now->objectName();
                    if (key == Qt::Key_Tab) {
                        forward << now;
                    }
                }
            }
            QCOMPARE(reached, stopsOf(*panel, window, c.own));
            const QStringList back = goesBack(forward, *panel, window);
            QVERIFY2(back.size() <= 1, qPrintable(back.join(QStringLiteral("; "))));

            // Whatever would give the focus to a control it covers leaves it in the panel.
            if (QWidget* covered = coveredBy(*panel, window, c.own)) {
                covered->setFocus(Qt::ShortcutFocusReason);
                QVERIFY2(
                    owned(QApplication::focusWidget()),
                    qPrintable(
                        QStringLiteral("%1 under the panel takes the focus").arg(nameOf(covered))));
            }

            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY2(c.closed(window), "Esc leaves the panel open");
            if (!c.opener.isEmpty()) {
                QCOMPARE(nameOf(QApplication::focusWidget()), c.opener);
            }
        });
        if (!c.stored.isEmpty()) {
            QCOMPARE(testsupport::table(*db_, c.stored), before);
        }
        QCOMPARE(script.messages().size(), c.asked.isEmpty() ? 0 : 1);
    }

    // A panel open in one window concerns that window only: the window the user works in
    // keeps its Tab, Esc and mnemonics, and opening, switching to and closing windows work
    // as they do without a panel.
    void otherWindowsKeepTheirKeys_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<Elsewhere>("act");
        const QList<PanelCase> all = cases();
        const QList<std::pair<const char*, Elsewhere>> acts = {
            {"Tab", Elsewhere::Tab},
            {"Shift+Tab", Elsewhere::Backtab},
            {"Esc", Elsewhere::Esc},
            {"mnemonic", Elsewhere::Mnemonic},
            {"a third window", Elsewhere::ThirdWindow},
            {"back to the panel", Elsewhere::BackToThePanel},
            {"the panel's window closed", Elsewhere::PanelWindowClosed},
        };
        for (int i = 0; i < all.size(); ++i) {
            // Nothing else of the program takes a key while a modal window is up: the user can
            // only go to another program and come back.
            if (all[i].modal) {
                QTest::addRow("%s, back to the panel", qPrintable(all[i].name))
                    << i << Elsewhere::BackToThePanel;
                continue;
            }
            for (const auto& [name, act] : acts) {
                QTest::addRow("%s, %s", qPrintable(all[i].name), name) << i << act;
            }
        }
    }
    void otherWindowsKeepTheirKeys() {
        QFETCH(int, index);
        QFETCH(Elsewhere, act);
        const PanelCase c = cases()[index];
        InteractionScript script;
        const QStringList before = prepare(c, script);
        c.open([&](QWidget& window) {
            auto& first = dynamic_cast<platform::Form&>(window);
            QWidget* panel = named(window, c.panel);
            QVERIFY(panel != nullptr && panel->isVisible());
            const auto owned = [&](const QWidget* w) { return ownedBy(w, *panel, window, c.own); };
            // Back in the panel's window, the panel still has the focus and its keys.
            const auto backInThePanel = [&] {
                QVERIFY2(owned(QApplication::focusWidget()),
                         qPrintable(nameOf(QApplication::focusWidget())));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QVERIFY2(owned(QApplication::focusWidget()),
                         qPrintable(nameOf(QApplication::focusWidget())));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                QVERIFY2(c.closed(window), "Esc leaves the panel open");
                if (!c.opener.isEmpty()) {
                    QCOMPARE(nameOf(QApplication::focusWidget()), c.opener);
                }
            };
            if (c.modal) {
                // Another program's window in front, then this one again.
                QApplication::setActiveWindow(window.window());
                QApplication::setActiveWindow(nullptr);
                QCOMPARE(QApplication::focusWidget(), nullptr);
                QApplication::setActiveWindow(window.window());
                backInThePanel();
                return;
            }

            // Another window, moved over the panel's place on the screen, where the user clicks
            // the first box.
            auto* other = openFromMenu<frm房屋性质设置>(QStringLiteral("房屋性质设置"));
            QVERIFY(other != nullptr);
            const QPoint over = panel->mapToGlobal(panel->rect().center()) -
                                other->Text7[1]->mapToGlobal(other->Text7[1]->rect().center());
            other->subWindow()->move(other->subWindow()->pos() + over);
            testsupport::clickOnScreen(other->Text7[0]);
            QCOMPARE(current(), other->subWindow());
            QCOMPARE(QApplication::focusWidget(), other->Text7[0]);

            switch (act) {
                case Elsewhere::Tab:
                case Elsewhere::Backtab:
                    QTest::keyClick(QApplication::focusWidget(),
                                    act == Elsewhere::Tab ? Qt::Key_Tab : Qt::Key_Backtab);
                    QVERIFY2(focusIn(other), qPrintable(nameOf(QApplication::focusWidget())));
                    QVERIFY(QApplication::focusWidget() != other->Text7[0]);
                    break;
                case Elsewhere::Esc:
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                    QCOMPARE(QApplication::focusWidget(), other->Text7[0]);
                    break;
                case Elsewhere::Mnemonic: {
                    QLabel* label = nullptr;
                    for (QLabel* l : other->findChildren<QLabel*>()) {
                        if (l->buddy() == other->Text7[1]) {
                            label = l;
                        }
                    }
                    QVERIFY(label != nullptr);
                    label->setText(label->text() + QStringLiteral("(&Z)"));
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::AltModifier);
                    QCOMPARE(QApplication::focusWidget(), other->Text7[1]);
                    break;
                }
                case Elsewhere::ThirdWindow: {
                    auto* third = openFromMenu<frm合同类型设置>(QStringLiteral("合同类型设置"));
                    QVERIFY(third != nullptr);
                    QCOMPARE(current(), third->subWindow());
                    QVERIFY2(focusIn(third), qPrintable(nameOf(QApplication::focusWidget())));
                    break;
                }
                case Elsewhere::BackToThePanel:
                    platform::mdiHost()->setActiveSubWindow(first.subWindow());
                    QCOMPARE(current(), first.subWindow());
                    backInThePanel();
                    return;
                case Elsewhere::PanelWindowClosed:
                    QVERIFY(first.Unload());
                    QCOMPARE(current(), other->subWindow());
                    QCOMPARE(QApplication::focusWidget(), other->Text7[0]);
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    QVERIFY2(focusIn(other), qPrintable(nameOf(QApplication::focusWidget())));
                    return;
            }
            // The panel stays open in its window, which stays behind.
            QVERIFY(panel->isVisible());
            QVERIFY(current() != first.subWindow());
        });
        if (!c.stored.isEmpty()) {
            QCOMPARE(testsupport::table(*db_, c.stored), before);
        }
        QCOMPARE(script.messages().size(), c.asked.isEmpty() ? 0 : 1);
    }

    // A panel the code of a window in the back opens leaves the focus where the user works,
    // in the window in front; coming to the front, its window puts the focus in the panel.
    void panelOpenedBehindLeavesTheFrontWindowAlone_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("panel");
        QTest::addRow("印章设置, shown maximised")
            << QStringLiteral("印章设置") << QStringLiteral("Picture4");
        QTest::addRow("文件紧急程度及处理时限设置")
            << QStringLiteral("文件紧急程度及处理时限设置") << QStringLiteral("Picture1");
    }
    void panelOpenedBehindLeavesTheFrontWindowAlone() {
        QFETCH(QString, item);
        QFETCH(QString, panel);
        InteractionScript script;
        testsupport::showMainWindow();
        MDIForm1::instance().menuItem(item)->trigger();
        QMdiSubWindow* back = current();
        QVERIFY(back != nullptr);
        QWidget* shown = back->widget()->findChild<QWidget*>(panel);
        QVERIFY(shown != nullptr && !shown->isVisible());
        auto* front = openFromMenu<frm房屋性质设置>(QStringLiteral("房屋性质设置"));
        testsupport::clickOnScreen(front->Text7[0]);
        QCOMPARE(QApplication::focusWidget(), front->Text7[0]);

        shown->show();
        QCOMPARE(current(), front->subWindow());
        QCOMPARE(QApplication::focusWidget(), front->Text7[0]);
        QTest::keyClick(front->Text7[0], Qt::Key_Tab);
        QVERIFY2(focusIn(front), qPrintable(nameOf(QApplication::focusWidget())));

        platform::mdiHost()->setActiveSubWindow(back);
        QVERIFY2(shown->isAncestorOf(QApplication::focusWidget()),
                 qPrintable(nameOf(QApplication::focusWidget())));
        QVERIFY(script.messages().isEmpty());
    }

    // Esc while an item of a panel's tree is being renamed ends the renaming only: the panel
    // stays open, the item keeps its name, and the next Esc is the panel's 取消.
    void escEndsARenameInThePanelOnly() {
        testsupport::showMainWindow();
        auto* window = new platform::Form();
        window->setObjectName(QStringLiteral("window"));
        window->resize(400, 300);
        auto* opener = new QPushButton(QStringLiteral("选择"), window);
        auto* panel = new QGroupBox(QStringLiteral("部门"), window);
        panel->setGeometry(10, 40, 300, 220);
        auto* tree = new platform::TreeView(panel);
        tree->setGeometry(10, 20, 280, 150);
        tree->setLabelEdit(true);
        platform::TreeNode* node = tree->Add(QString(), platform::TreeView::tvwLast,
                                             QStringLiteral("$01"), QStringLiteral("01 总公司"));
        auto* cancel = new QPushButton(QStringLiteral("取消"), panel);
        cancel->setGeometry(200, 180, 80, 30);
        QObject::connect(cancel, &QPushButton::clicked, panel, &QWidget::hide);
        new platform::PanelKeys(panel, cancel);
        panel->hide();
        window->Show();
        QApplication::setActiveWindow(window->window());
        opener->setFocus();
        panel->show();
        tree->setFocus();
        tree->setSelectedItem(node);
        tree->StartLabelEdit();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY2(editor != nullptr && tree->isAncestorOf(editor),
                 qPrintable(nameOf(QApplication::focusWidget())));
        editor->setText(QStringLiteral("改名"));

        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(panel->isVisible());
        QCOMPARE(node->Text(), QStringLiteral("01 总公司"));
        QTRY_VERIFY(tree->findChild<QLineEdit*>() == nullptr ||
                    !tree->findChild<QLineEdit*>()->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!panel->isVisible());
        QCOMPARE(QApplication::focusWidget(), opener);
    }
};

QELMORA_TEST_SUITE(TestPanelKeys)

#include "tst_panel_keys.moc"
