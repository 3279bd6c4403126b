// Opening every menu window on a database ten times the demo's scale (the sizes below: 50,000
// accounts, 10,000 projects, 2,000 seals, 20,000 departments with two posts each, 10,000
// suppliers, 2,000 rows in every list of settings), against a raw replay of the statements the
// window ran: the same statements with the same values, every row and column read with QSqlQuery
// alone. Opening means the menu item's click up to the window shown, painted and filled; closing it
// again is not timed. Each opening should cost at most 3 times its replay; the windows that build
// department trees over large lists, with a margin, at most 2.5 times. Beside it, the same opening
// on a database with no rows at all shows what building the window costs whatever the data.
// Run as
//   bench_window_open --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
// Each figure is the fastest opening's CPU time over the fastest replay's, both sides having
// run once untimed first in every repetition, so that each starts from the caches its own work
// leaves; beside it, the spread of the same ratio through the fastest third of the
// repetitions (see ratio_figure.h). A spread wider than a tenth of the figure means the
// machine was too busy for the run to judge a change; run again.
// The database is made once per process, in a temporary folder. Windows that read nothing when
// they open (those not built yet among them) have no replay to compare with; they are listed.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "interaction_script.h"
#include "platform/form.h"
#include "ratio_reporter.h"
#include "raw_read.h"
#include "session/session.h"
#include "session/shared_connection.h"
#include "shell/main_window.h"

namespace {

// Department i > 0 sits under department (i − 1) / 20. Index 0 is the root, indices 1–20 form the
// first level, 21–420 the second, 421–8,420 the third, and 8,421–19,999 the fourth.
constexpr int kDepartments = 20000;
constexpr int kDepartmentFanOut = 20;
// 40,000 posts in all; post p belongs to department p / 2.
constexpr int kPostsPerDepartment = 2;
constexpr int kDepartmentCategories = 100;
constexpr int kPostCategories = 30;
// The first kTopAccounts accounts are top level. Every later account i sits under account (i −
// 100) / 10.
constexpr int kAccounts = 50000;
constexpr int kTopAccounts = 100;
constexpr int kAccountFanOut = 10;
constexpr int kProjects = 10000;
constexpr int kSeals = 2000;
// Every list of settings (bill types, housing natures, claim paths, flows, urgency levels,
// document types, expense categories, permission groups, module items, charge items, payment
// methods, contract types, budget systems, data sources) has this many rows.
constexpr int kSettings = 2000;
// Steps of each claim path, bonus flow and sign-off flow.
constexpr int kSteps = 4;
// The special-review rows cycle through this many types.
constexpr int kReviewTypes = 100;
// 2,000 document types × 5 gives 10,000 document names.
constexpr int kNamesPerDocumentType = 5;
// kSettings / 20 gives 100 programs. Each program is one module row followed by 19 function rows
// under it.
constexpr int kModulesPerProgram = 20;
constexpr int kPrivilegesPerGroup = 10;
constexpr int kSuppliers = 10000;
constexpr int kSupplierCategories = 100;
// Two of each system's six lines (k = 0 and 3) are formulas, so 12,000 lines and 4,000 formulas.
constexpr int kBudgetLines = 6;
// Rows of each interface address in the settings table (the window shows the first).
constexpr int kAddressRows = 10;

// Menu items that open no window.
const QStringList kNoWindow = {QStringLiteral("退出"), QStringLiteral("注销"),
                               QStringLiteral("联系我们"), QStringLiteral("其它模块")};

// One shared update stamp for every row that records who changed it and when.
const QString kStamp = QStringLiteral("2026/01/05 09:00:00");

// Zero-pads n to width digits after the prefix. For example, numbered("P", 1, 5) gives "P00001". A
// number wider than width is not cut.
QString numbered(const QString& prefix, int n, int width) {
    return prefix + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

// Post codes are one-based: post 0 is P00001, post 39,999 is P40000.
QString postCode(int p) {
    return numbered(QStringLiteral("P"), p + 1, 5);
}

// Held posts are held by the employee of the same number; every tenth post is vacant.
bool held(int p) {
    // Posts 9, 19, 29 and so on are vacant, so 36,000 of the 40,000 posts are held.
    return p % 10 != 9;
}

// The holder shares the post's number: post 0 is held by E00001.
QString holder(int p) {
    return numbered(QStringLiteral("E"), p + 1, 5);
}

// One prepared INSERT, run once per row.
class Insert {
public:
    // Each table's statement is prepared once and reused for every row. A statement that does not
    // prepare throws at once instead of failing row by row.
    Insert(const db::Connection& conn, const QString& sql) : q_(conn.database()) {
        if (!q_.prepare(sql)) {
            throw db::DbError(-1, q_.lastError().text());
        }
    }
    // Values bind positionally in list order, so each list must give one value per placeholder in
    // the statement's column order.
    void operator()(const QVariantList& values) {
        for (const QVariant& v : values) {
            q_.addBindValue(v);
        }
        // A failed row throws out of the fill before fill()'s tx.commit() is reached.
        if (!q_.exec()) {
            throw db::DbError(-1, q_.lastError().text());
        }
    }

private:
    QSqlQuery q_;
};

// A 140×140 PNG of a red ring. It is made once and the same bytes are stored in every seal.
QByteArray sealPicture() {
    QImage image(140, 140, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::red, 6));
    p.drawEllipse(8, 8, 124, 124);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Departments as a tree of codes (two digits a level, twenty children each), two posts each,
// their holders, and who may prepare claims for other departments.
QStringList fillOrganization(db::Connection& c) {
    Insert category(c, QStringLiteral("INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称, "
                                      "终止日期) VALUES (?, ?, ?)"));
    // Categories 001 to 100; every tenth one (i % 10 == 9) is stopped.
    for (int i = 0; i < kDepartmentCategories; ++i) {
        category({numbered({}, i + 1, 3), QStringLiteral("部门类别%1").arg(i + 1),
                  i % 10 == 9 ? QVariant(QStringLiteral("2020-12-31")) : QVariant()});
    }
    Insert postCategory(
        c, QStringLiteral("INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称) VALUES (?, ?)"));
    for (int i = 0; i < kPostCategories; ++i) {
        postCategory({numbered({}, i + 1, 2), QStringLiteral("岗位类别%1").arg(i + 1)});
    }

    QStringList codes;
    codes.reserve(kDepartments);
    codes << QStringLiteral("01");
    // Each code extends its parent's code by two digits, from 01 to 20. For example, i = 1 gives
    // "0101", i = 20 gives "0120", and i = 21 gives codes[1] + "01" = "010101".
    for (int i = 1; i < kDepartments; ++i) {
        codes << codes[(i - 1) / kDepartmentFanOut] +
                     numbered({}, (i - 1) % kDepartmentFanOut + 1, 2);
    }
    // Only departments without children are ever stopped.
    const int firstLeaf = (kDepartments - 1) / kDepartmentFanOut + 1;
    Insert dept(c, QStringLiteral("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, "
                                  "职能部门类别代号, 序号, 显示协调位置, 终止日期) "
                                  "VALUES (?, ?, ?, ?, ?, ?)"));
    Insert superior(c, QStringLiteral("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, "
                                      "起始日期) VALUES (?, ?, ?)"));
    for (int i = 0; i < kDepartments; ++i) {
        // With firstLeaf = 19,999 / 20 + 1 = 1,000, indices 1,000, 1,050, … 19,950 are stopped:
        // 380 departments, none of them with children.
        const bool stopped = i >= firstLeaf && i % 50 == 0;
        // 序号 counts up while 显示协调位置 counts down from 20,000, so ordering by one column reverses
        // the other.
        dept({codes[i], QStringLiteral("部门%1").arg(i + 1),
              numbered({}, i % kDepartmentCategories + 1, 3), i + 1, kDepartments - i,
              stopped ? QVariant(QStringLiteral("2022-12-31")) : QVariant()});
        if (i == 0) {
            continue;
        }
        // Every fifth department also has an older row naming the root. Its current row, dated
        // 2020, names its real parent, so a reader must take the later row to rebuild the tree.
        if (i % 5 == 0) {
            superior({codes[i], codes[0], QStringLiteral("2015-01-01")});
        }
        superior({codes[i], codes[(i - 1) / kDepartmentFanOut], QStringLiteral("2020-01-01")});
    }

    Insert post(c, QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, "
                                  "岗位类别代号, 工号, 起始日期, 终止日期, 非本部门制单) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    Insert employee(c, QStringLiteral("INSERT INTO 员工档案 (工号, 姓名, 帐号密码, 离职日期) "
                                      "VALUES (?, ?, ?, ?)"));
    Insert assignment(c, QStringLiteral("INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位, "
                                        "入岗日期, 离岗日期) VALUES (?, ?, ?, ?, ?)"));
    Insert claimDepartment(
        c, QStringLiteral("INSERT INTO 报销部门设置 (岗位编号, 部门编号) VALUES (?, ?)"));
    for (int p = 0; p < kDepartments * kPostsPerDepartment; ++p) {
        // Every twentieth post (2,000 in all) may prepare claims for three other departments.
        // Every fiftieth post (p % 50 == 49) has ended.
        const bool preparer = p % 20 == 0;
        post({postCode(p), QStringLiteral("岗位%1").arg(p + 1), codes[p / kPostsPerDepartment],
              numbered({}, p % kPostCategories + 1, 2), held(p) ? QVariant(holder(p)) : QVariant(),
              QStringLiteral("2015-01-01"),
              p % 50 == 49 ? QVariant(QStringLiteral("2022-12-31")) : QVariant(),
              preparer ? 1 : 0});
        // Employee and assignment rows exist only for held posts; a vacant post has a NULL 工号 and
        // no employee.
        if (held(p)) {
            employee({holder(p), QStringLiteral("员工%1").arg(p + 1), QStringLiteral("demo"),
                      QVariant()});
            assignment({holder(p), postCode(p), 1, QStringLiteral("2015-01-01"), QVariant()});
        }
        if (preparer) {
            for (int k = 1; k <= 3; ++k) {
                // Adding multiples of 7,919 spreads a preparer's three departments across the
                // whole tree. For example, post 0 gets departments 7,919, 15,838 and 3,757.
                claimDepartment({postCode(p), codes[(p + k * 7919) % kDepartments]});
            }
        }
    }
    // Later fills take department codes from this list by index.
    return codes;
}

// A chart of a hundred top accounts, ten children a level, codes two digits longer a level.
void fillAccounts(db::Connection& c) {
    Insert category(c,
                    QStringLiteral("INSERT INTO 科目类别 (类别, 税额科目, 终止) VALUES (?, ?, ?)"));
    Insert categoryAccount(c, QStringLiteral("INSERT INTO 科目类别对应科目 (类别, 科目代号, "
                                             "科目名称) VALUES (?, ?, ?)"));
    for (int i = 0; i < kSettings; ++i) {
        const QString name = QStringLiteral("费用类别%1").arg(i + 1);
        // One category in three has no tax account. Every tenth is stopped. Each has five linked
        // accounts among the top accounts.
        category({name, i % 3 == 0 ? QVariant() : QVariant(QStringLiteral("1001")),
                  i % 10 == 9 ? 1 : 0});
        for (int k = 0; k < 5; ++k) {
            categoryAccount({name, QString::number(1001 + (i * 5 + k) % kTopAccounts),
                             QStringLiteral("科目%1").arg((i * 5 + k) % kTopAccounts + 1)});
        }
    }
    QStringList codes;
    codes.reserve(kAccounts);
    Insert account(c, QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号, "
                                     "预算, 非预算, 其他, 支出项, 费用类别, 备注, CzyDH, "
                                     "updatedate, 终止日期) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < kAccounts; ++i) {
        QVariant parent;
        // Account codes: i < 100 gives 1001 to 1100. After that, i = 100 gives "100101", i = 109
        // gives "100110", and i = 110 gives codes[1] + "01" = "100201".
        if (i < kTopAccounts) {
            codes << QString::number(1001 + i);
        } else {
            const int above = (i - kTopAccounts) / kAccountFanOut;
            codes << codes[above] + numbered({}, (i - kTopAccounts) % kAccountFanOut + 1, 2);
            parent = codes[above];
        }
        const bool budget = i % 2 == 0;
        // Even accounts are budget accounts and odd ones non-budget. Every seventh account names
        // an expense category, and every hundredth is stopped.
        account({codes[i], QStringLiteral("科目名称%1").arg(i + 1), parent, budget ? 1 : 0,
                 budget ? 0 : 1, 0, budget ? 1 : 0,
                 i % 7 == 0 ? QVariant(QStringLiteral("费用类别%1").arg(i % kSettings + 1))
                            : QVariant(),
                 QString(), QStringLiteral("1001"), kStamp,
                 i % 100 == 99 ? QVariant(QStringLiteral("2023-12-31")) : QVariant()});
    }
}

void fillProjectsAndSeals(db::Connection& c, const QStringList& departments) {
    Insert project(
        c, QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name, GYD_Name_eng, GYD_fzrName, "
                          "GYD_tel, GYD_wxtel, 对应部门代号, 传真, 联系电话1, 联系电话2, "
                          "管理处基本情况, 开始日期, 终止日期, 办公地址, 办公地址_eng, "
                          "结帐差额基数, 单位名称, 开户银行, 银行账号, czydh, Updatedate, "
                          "商用物业, 编号字, 起始编号, 接口调用) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                          "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    Insert lock(c, QStringLiteral("INSERT INTO 房产信息编辑设定 (管理处, 锁定, 日期, 设置人, "
                                  "CzyDH, UpdateDate) VALUES (?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < kProjects; ++i) {
        const QString code = numbered(QStringLiteral("GL"), i + 1, 5);
        // Project i is tied to department i % 20,000. Every twentieth project has ended, every
        // third is commercial, and every other one calls the interface.
        project({code,
                 QStringLiteral("管理处%1").arg(i + 1),
                 QStringLiteral("Project %1").arg(i + 1),
                 QStringLiteral("负责人%1").arg(i + 1),
                 numbered(QStringLiteral("0571-8"), i, 7),
                 numbered(QStringLiteral("0571-6"), i, 7),
                 departments[i % kDepartments],
                 numbered(QStringLiteral("0571-9"), i, 7),
                 numbered(QStringLiteral("138"), i, 8),
                 numbered(QStringLiteral("139"), i, 8),
                 QStringLiteral("住宅小区，物业服务"),
                 QStringLiteral("2015-01-01"),
                 i % 20 == 19 ? QVariant(QStringLiteral("2022-12-31")) : QVariant(),
                 QStringLiteral("杭州市西湖区文三路%1号").arg(i + 1),
                 QStringLiteral("No. %1 Wensan Road").arg(i + 1),
                 0.5,
                 QStringLiteral("嘉物物业服务有限公司"),
                 QStringLiteral("工商银行文三路支行"),
                 numbered(QStringLiteral("6222"), i, 12),
                 QStringLiteral("1001"),
                 kStamp,
                 i % 3 == 0 ? 1 : 0,
                 QVariant(),
                 QVariant(),
                 i % 2});
        // One project in ten has its housing information locked.
        if (i % 10 == 0) {
            lock({code, 1, kStamp, QStringLiteral("张三"), QStringLiteral("1001"), kStamp});
        }
    }
    const QByteArray picture = sealPicture();
    Insert seal(c, QStringLiteral("INSERT INTO XZ印章设置 (编号, 名称, 高度, 宽度, 部门, 岗位, "
                                  "作废日期, 作废原因, 文件) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int s = 0; s < kSeals; ++s) {
        // The seal's post is (s × 19) % 40,000, and its department is that post's department p /
        // 2, so the two always agree. Every tenth seal is stopped.
        const int p = (s * 19) % (kDepartments * kPostsPerDepartment);
        const bool stopped = s % 10 == 9;
        seal({numbered(QStringLiteral("S"), s + 1, 14), QStringLiteral("印章%1").arg(s + 1), 4.2,
              4.0, departments[p / kPostsPerDepartment], postCode(p),
              stopped ? QVariant(QStringLiteral("2024-06-30")) : QVariant(),
              stopped ? QVariant(QStringLiteral("换用新章")) : QVariant(), picture});
    }
}

// The post of a department that a step names: its first post.
QString firstPost(int department) {
    // A department's first post is post 2d; for example, department 3 gives P00007.
    return postCode(department * kPostsPerDepartment);
}

void fillFlows(db::Connection& c, const QStringList& departments) {
    Insert path(c, QStringLiteral("INSERT INTO 报销审批路径设置 (ID, 审批路径代号, 审批路径名称, "
                                  "报销部门类别代号, 报销类别, 金额下限, 金额上限, 起始日期, "
                                  "终止日期, 本部门主管审批, 层次, 备注, CzyDH, updatedate) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    Insert pathStep(c, QStringLiteral("INSERT INTO 报销审批路径 (报销审批ID, 审批环节序号, 层次, "
                                      "部门代号, 岗位代号, 起始日期, 终止日期, 备注, CzyDH, "
                                      "updatedate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    Insert bonus(
        c,
        QStringLiteral("INSERT INTO 奖金类审批流程设置 (编号, 提交部门, 流水号) VALUES (?, ?, ?)"));
    Insert bonusStep(c, QStringLiteral("INSERT INTO 奖金类审批流程详细 (编号, 序, 部门, 岗位) "
                                       "VALUES (?, ?, ?, ?)"));
    Insert signoff(c,
                   QStringLiteral("INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, "
                                  "设置日期, 终止日期) VALUES (?, ?, ?, ?, ?, ?)"));
    Insert signoffNode(c, QStringLiteral("INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, "
                                         "顺序, 备注, 签报类型名称) VALUES (?, ?, ?, ?, ?, ?)"));
    const QStringList reportTypes = {QStringLiteral("减免签报"),
                                     QStringLiteral("收费标准调整签报")};
    for (int i = 0; i < kSettings; ++i) {
        const QString category = numbered({}, i % kDepartmentCategories + 1, 3);
        // Path i gets ID i + 1, which its steps below name as 报销审批ID.
        path({i + 1, numbered(QStringLiteral("BX"), i + 1, 4),
              QStringLiteral("报销路径%1").arg(i + 1), category,
              QStringLiteral("费用类别%1").arg(i % kSettings + 1), 0, 10000,
              QStringLiteral("2026-01-01"), QVariant(), i % 2, QVariant(), QString(),
              QStringLiteral("1001"), kStamp});
        const QString flow = numbered(QStringLiteral("JL-"), i + 1, 6);
        QString submitting;
        for (int k = 0; k < 3; ++k) {
            // The submitting departments form one text of "|code name" pieces. For example, i = 0
            // gives "|01 部门1|0101 部门2|0102 部门3".
            const int d = (i * 3 + k) % kDepartments;
            submitting += QLatin1Char('|') + departments[d] + QLatin1Char(' ') +
                          QStringLiteral("部门%1").arg(d + 1);
        }
        bonus({flow, submitting, i + 1});
        const QString signoffCode = numbered(QStringLiteral("QB"), i + 1, 4);
        // Sign-off flows alternate between the two report types.
        const QString reportType = reportTypes[i % reportTypes.size()];
        signoff({signoffCode, QStringLiteral("签报流程%1").arg(i + 1), reportType, category,
                 QStringLiteral("2026-01-05"),
                 i % 10 == 9 ? QVariant(QStringLiteral("2025-12-31")) : QVariant()});
        for (int k = 0; k < kSteps; ++k) {
            // Step k of setting i uses department (i × 7 + k × 131) % 20,000 and its first post.
            // That one department serves the claim path, the bonus flow and the sign-off flow
            // alike.
            const int d = (i * 7 + k * 131) % kDepartments;
            pathStep({i + 1, k + 1, QVariant(), departments[d], firstPost(d),
                      QStringLiteral("2026-01-01"), QVariant(), QString(), QStringLiteral("1001"),
                      kStamp});
            bonusStep({flow, k + 1, departments[d], firstPost(d)});
            signoffNode({signoffCode, departments[d], firstPost(d), k + 1, QVariant(), reportType});
        }
    }
}

void fillSettings(db::Connection& c) {
    Insert bill(c, QStringLiteral("INSERT INTO 票据类型 (票据类型代号, 票据类型, 定额, 面值, 份数, "
                                  "最大额, 类别, 说明, 行数, 无票据编号) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    Insert nature(c, QStringLiteral("INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES (?, ?)"));
    Insert urgency(c, QStringLiteral("INSERT INTO XZ紧急程度 (序, 紧急程度, 时限, 岗位, 岗位编号) "
                                     "VALUES (?, ?, ?, ?, ?)"));
    Insert docType(c, QStringLiteral("INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES (?, ?)"));
    Insert docName(c, QStringLiteral("INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, "
                                     "流程类型, 是否公告, 是否通知, 审批文件, 公用, 设置日期, "
                                     "修改路径, 部门主管审批, 印章名称) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    Insert chargeItem(c, QStringLiteral("INSERT INTO SetupSFXM (DH, XM, 显示名称, 收费类别, "
                                        "对应科目, 票据类型, 税率) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    Insert natureAccount(c,
                         QStringLiteral("INSERT INTO 收款年月性质对应科目设置 (收费项目代号, "
                                        "收费项目名称, 性质, 对应科目代号) VALUES (?, ?, ?, ?)"));
    const QStringList natures = {QStringLiteral("收历年"), QStringLiteral("收当年"),
                                 QStringLiteral("预收当年"), QStringLiteral("预收明年")};
    for (int i = 0; i < kSettings; ++i) {
        const QString code = numbered({}, i + 1, 4);
        const bool quota = i % 2 == 1;
        bill({code, QStringLiteral("票据类型%1").arg(i + 1), quota ? 1 : 0, quota ? 10 : 0, 50,
              100000, quota ? QStringLiteral("收据") : QStringLiteral("发票"),
              QStringLiteral("说明%1").arg(i + 1), 8, quota ? 1 : 0});
        nature({code, QStringLiteral("房屋性质%1").arg(i + 1)});
        // Every fourth urgency level has no time limit (0); the others get 24 to 71. Every fifth
        // names two posts, with their names and codes joined by "|".
        urgency({i + 1, QStringLiteral("紧急程度%1").arg(i + 1), i % 4 == 3 ? 0 : 24 + i % 48,
                 i % 5 == 0 ? QVariant(QStringLiteral("岗位1|岗位3")) : QVariant(),
                 i % 5 == 0 ? QVariant(QStringLiteral("P00001|P00003")) : QVariant()});
        docType({code, QStringLiteral("文件类型%1").arg(i + 1)});
        for (int k = 0; k < kNamesPerDocumentType; ++k) {
            const int n = i * kNamesPerDocumentType + k;
            docName({numbered(QStringLiteral("XZ"), n + 1, 5), QStringLiteral("文件%1").arg(n + 1),
                     code, n % 2 == 0 ? QStringLiteral("多级") : QStringLiteral("单级"), 0, n % 2,
                     1, 1, QStringLiteral("2026-01-05 09:00:00"), 0, 1, QVariant()});
        }
        const QString item = QString::number(i + 1);
        chargeItem({item, QStringLiteral("收费项目%1").arg(i + 1),
                    QStringLiteral("项目%1").arg(i + 1),
                    QStringLiteral("收费类别%1").arg(i % 10 + 1), QStringLiteral("1001"),
                    QStringLiteral("发票"), 6});
        // Four natures per charge item, so 8,000 rows, each mapped to one of the top accounts.
        for (const QString& n : natures) {
            natureAccount({item, QStringLiteral("收费项目%1").arg(i + 1), n,
                           QString::number(1001 + i % kTopAccounts)});
        }
    }
    c.exec(QStringLiteral("INSERT INTO SystemSetup (Code, Value) VALUES (?, ?)"),
           {QStringLiteral("自定义文件"), QStringLiteral("是")});
}

void fillPermissions(db::Connection& c, const QStringList& departments) {
    Insert module(c, QStringLiteral("INSERT INTO ApplicationModule (ApplicationModuleID, Name, "
                                    "Memo, SuperiorModuleID) VALUES (?, ?, ?, ?)"));
    for (int i = 0; i < kSettings; ++i) {
        const int program = i / kModulesPerProgram;
        const QString programName = QStringLiteral("程序%1").arg(program + 1);
        // Every twentieth module is a program with no superior. The next 19 are its functions,
        // each naming the program as SuperiorModuleID.
        if (i % kModulesPerProgram == 0) {
            module({programName, programName, programName, QVariant()});
        } else {
            const QString item = QStringLiteral("%1功能%2").arg(programName).arg(i + 1);
            module({item, item, programName, programName});
        }
    }
    Insert group(c, QStringLiteral("INSERT INTO \"Group\" (GroupID, GroupName, Memo, FileLevel, "
                                   "CzyDH, updatedate) VALUES (?, ?, ?, ?, ?, ?)"));
    Insert privilege(c, QStringLiteral("INSERT INTO GroupPrivilege (GroupID, FormName, Memo, "
                                       "Popedom, czydh, updatedate) VALUES (?, ?, ?, ?, ?, ?)"));
    Insert grant(
        c, QStringLiteral("INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES (?, ?, ?)"));
    for (int g = 0; g < kSettings; ++g) {
        const QString id = numbered({}, g + 1, 4);
        group({id, QStringLiteral("权限组%1").arg(g + 1), QStringLiteral("说明%1").arg(g + 1),
               g % 3 + 1, QStringLiteral("1001"), kStamp});
        for (int k = 0; k < kPrivilegesPerGroup; ++k) {
            // Group g's privileges take modules g × 10 to g × 10 + 9, wrapping at 2,000. They are
            // named in the same "程序N功能M" form as the function modules.
            const int m = (g * kPrivilegesPerGroup + k) % kSettings;
            const int program = m / kModulesPerProgram;
            privilege({id, QStringLiteral("程序%1功能%2").arg(program + 1).arg(m + 1),
                       QStringLiteral("程序%1").arg(program + 1), 1, QStringLiteral("1001"),
                       kStamp});
        }
        for (int k = 0; k < 5; ++k) {
            // Each group grants five posts, (g × 5 + k) × 3 wrapped at 40,000.
            grant({id, postCode((g * 5 + k) * 3 % (kDepartments * kPostsPerDepartment)), 1});
        }
    }
    Insert review(c, QStringLiteral("INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) "
                                    "VALUES (?, ?, ?)"));
    for (int i = 0; i < kSettings; ++i) {
        // Review rows go to every 37th department, wrapped at 20,000, on its first post. Their
        // types cycle through the 100 review types.
        const int d = (i * 37) % kDepartments;
        review(
            {QStringLiteral("专项审核%1").arg(i % kReviewTypes + 1), departments[d], firstPost(d)});
    }
}

// Contract types with their routes, payment methods and the interface addresses.
void fillContractsAndPayments(db::Connection& c, const QStringList& departments) {
    Insert type(c, QStringLiteral("INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 字, "
                                  "对应科目, 单级流转, 部门主管审批, 公用) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    Insert route(c, QStringLiteral("INSERT INTO 合同类型流转路径设置 (合同类型编号, 部门编号, "
                                   "岗位编号, 决策权, 环节序号) VALUES (?, ?, ?, ?, ?)"));
    Insert method(c, QStringLiteral("INSERT INTO 收款方式列表 (收款方式, 手续费, 费率, 对应科目, "
                                    "备注) VALUES (?, ?, ?, ?, ?)"));
    for (int i = 0; i < kSettings; ++i) {
        const QString code = numbered(QStringLiteral("HT"), i + 1, 4);
        type({code, QStringLiteral("合同类型%1").arg(i + 1),
              i % 2 == 0 ? QStringLiteral("收款合同") : QStringLiteral("付款合同"),
              numbered(QStringLiteral("HT"), i + 1, 4),
              i % 5 == 4 ? QVariant() : QVariant(QString::number(1001 + i % kTopAccounts)),
              i % 3 == 0 ? 1 : 0, i % 2, i % 4 == 0 ? 0 : 1});
        for (int k = 0; k < kSteps; ++k) {
            const int d = (i * 11 + k * 173) % kDepartments;
            // Only the last of a route's four steps has the right to decide.
            route({code, departments[d], firstPost(d), k == kSteps - 1 ? 1 : 0, k + 1});
        }
        const bool fee = i % 2 == 1;
        method({QStringLiteral("收款方式%1").arg(i + 1), fee ? 1 : 0,
                fee ? QVariant(0.006) : QVariant(), QString::number(1001 + i % kTopAccounts),
                i % 3 == 0 ? QVariant(QStringLiteral("备注%1").arg(i + 1)) : QVariant()});
    }
    Insert setting(c, QStringLiteral("INSERT INTO 系统设置表 (名称, 值) VALUES (?, ?)"));
    // Both names get ten rows, so a reader must pick one row per name.
    for (int k = 0; k < kAddressRows; ++k) {
        setting({QStringLiteral("扫码支付接口URL"),
                 QStringLiteral("https://pay.example.com/api/scan/%1").arg(k + 1)});
        setting({QStringLiteral("电子发票接口URL"),
                 QStringLiteral("https://invoice.example.com/api/%1").arg(k + 1)});
    }
}

// Suppliers in a hundred categories, each with its company details, two departments and two
// services; every tenth one has ended.
void fillSuppliers(db::Connection& c, const QStringList& departments) {
    Insert category(c, QStringLiteral("INSERT INTO 供方类别 (供方类别编号, 类别名称, 物资, 服务) "
                                      "VALUES (?, ?, ?, ?)"));
    for (int i = 0; i < kSupplierCategories; ++i) {
        category({numbered({}, i + 1, 3), QStringLiteral("供方类别%1").arg(i + 1), i % 2,
                  i % 3 == 0 ? 0 : 1});
    }
    Insert supplier(c, QStringLiteral("INSERT INTO 供方信息 (供应商编号, 供应商名称, 类别, "
                                      "开始日期, 结束日期, 备注) VALUES (?, ?, ?, ?, ?, ?)"));
    Insert company(c,
                   QStringLiteral("INSERT INTO 供方单位基本信息 (供应商编号, 中文名称, 英文名称, "
                                  "公司所在地, 详细地址, 注册日期, 注册资金, 企业类型, "
                                  "业务范围, 总经理, 联系人, 联系人电话, 公司电话, 传真, 开户行, "
                                  "帐号, 备注) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    Insert department(c, QStringLiteral("INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) "
                                        "VALUES (?, ?)"));
    Insert service(c,
                   QStringLiteral("INSERT INTO 供方服务内容信息 (供应商编号, 服务内容, 开始日期, "
                                  "结束日期, 备注) VALUES (?, ?, ?, ?, ?)"));
    for (int i = 0; i < kSuppliers; ++i) {
        const QString code = numbered(QStringLiteral("GF"), i + 1, 5);
        const QString name = QStringLiteral("杭州供应商%1有限公司").arg(i + 1);
        const bool ended = i % 10 == 9;
        // A supplier's category cycles through the 100 categories. Every fourth has a remark. Of
        // its two services, the second ended at the end of 2025.
        supplier({code, name, numbered({}, i % kSupplierCategories + 1, 3),
                  QStringLiteral("2020-01-01"),
                  ended ? QVariant(QStringLiteral("2024-12-31")) : QVariant(),
                  i % 4 == 0 ? QVariant(QStringLiteral("备注%1").arg(i + 1)) : QVariant()});
        company({code, name, QStringLiteral("Supplier %1 Co., Ltd.").arg(i + 1),
                 QStringLiteral("杭州"), QStringLiteral("西湖区文三路%1号").arg(i + 1),
                 QStringLiteral("2010-05-20"), 100 + i % 900, QStringLiteral("民营"),
                 QStringLiteral("物业服务"), QStringLiteral("总经理%1").arg(i + 1),
                 QStringLiteral("联系人%1").arg(i + 1), numbered(QStringLiteral("138"), i, 8),
                 numbered(QStringLiteral("0571-8"), i, 7), numbered(QStringLiteral("0571-9"), i, 7),
                 QStringLiteral("工商银行文三路支行"), numbered(QStringLiteral("6222"), i, 12),
                 QVariant()});
        for (int k = 0; k < 2; ++k) {
            department({code, departments[(i * 7 + k * 101) % kDepartments]});
            service({code, QStringLiteral("服务内容%1").arg(i * 2 + k + 1),
                     QStringLiteral("2020-01-01"),
                     k == 1 ? QVariant(QStringLiteral("2025-12-31")) : QVariant(), QVariant()});
        }
    }
}

// Budget systems, each with its lines (every third line a formula), two review steps and an
// adjustment path, and the data sources the lines take their figures from.
void fillBudgets(db::Connection& c, const QStringList& departments) {
    Insert source(c, QStringLiteral("INSERT INTO 数据提供 (提供数据编号, 提供数据名称) "
                                    "VALUES (?, ?)"));
    Insert system(c, QStringLiteral("INSERT INTO 预算体系索引 (体系编号, 体系名称, 预算计划字, "
                                    "部门类别代号, 预算类型, 预算控制, 备注, 起始日期, 终止日期, "
                                    "利润计算公式, 利润计算对应科目, 平行审批, updatedate, CzyDH) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    Insert line(c, QStringLiteral("INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称, "
                                  "是否有公式, 数据来源, 对应数据代号, 对应数据名称, "
                                  "月度预算输入方式, 备注, 起始日期, 终止日期, updatedate, CzyDH) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    Insert formula(c, QStringLiteral("INSERT INTO 公式表 (体系明细ID, 公式, 起始日期, updatedate, "
                                     "CzyDH) VALUES (?, ?, ?, ?, ?)"));
    Insert review(c, QStringLiteral("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, "
                                    "岗位编号, 起始日期, 终止日期, 备注, czydh, updatedate) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    Insert adjustment(c, QStringLiteral("INSERT INTO 预算调整审批路径设置 (审批路径编号, "
                                        "审批路径名称, 上限, 下限, 说明, 设置日期, 终止日期, "
                                        "体系编号, 科目类别) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < kSettings; ++i) {
        source({numbered(QStringLiteral("SR"), i + 1, 4), QStringLiteral("数据来源%1").arg(i + 1)});
    }
    // A running count of lines across all systems, one for the first. Each formula names its line
    // by this count as 体系明细ID.
    int lineId = 0;
    for (int i = 0; i < kSettings; ++i) {
        const QString code = numbered(QStringLiteral("YS"), i + 1, 4);
        system({code, QStringLiteral("预算体系%1").arg(i + 1), QStringLiteral("预%1").arg(i + 1),
                numbered({}, i % kDepartmentCategories + 1, 3),
                i % 2 == 0 ? QStringLiteral("预算主表") : QStringLiteral("预算附表"),
                i % 2 == 0 ? QStringLiteral("月度控制") : QStringLiteral("年度控制"), QVariant(),
                QStringLiteral("2026-01-01"),
                i % 10 == 9 ? QVariant(QStringLiteral("2025-12-31")) : QVariant(),
                QStringLiteral("R1E-R2E"), QString::number(1001 + i % kTopAccounts), i % 2,
                QStringLiteral("1001"), kStamp});
        for (int k = 0; k < kBudgetLines; ++k) {
            ++lineId;
            const bool computed = k % 3 == 0;
            // Non-formula lines draw on data source s, cycling through all 2,000 sources.
            const int s = (i * kBudgetLines + k) % kSettings;
            line({i + 1, k + 1, QString::number(1001 + (i + k) % kTopAccounts),
                  QStringLiteral("科目名称%1").arg((i + k) % kTopAccounts + 1), computed ? 1 : 0,
                  computed ? QVariant() : QVariant(QStringLiteral("收入管理系统")),
                  computed ? QVariant() : QVariant(numbered(QStringLiteral("SR"), s + 1, 4)),
                  computed ? QVariant() : QVariant(QStringLiteral("数据来源%1").arg(s + 1)),
                  QStringLiteral("按月输入"), QVariant(), QStringLiteral("2026-01-01"), QVariant(),
                  QStringLiteral("1001"), kStamp});
            if (computed) {
                // Line k's formula sums the two lines after it; for example, k = 0 gives
                // "R2E+R3E".
                formula({lineId, QStringLiteral("R%1E+R%2E").arg(k + 2).arg(k + 3),
                         QStringLiteral("2026-01-01"), QStringLiteral("1001"), kStamp});
            }
        }
        for (int k = 0; k < 2; ++k) {
            const int d = (i * 13 + k * 97) % kDepartments;
            review({i + 1, k + 1, departments[d], firstPost(d), QStringLiteral("2026-01-01"),
                    QVariant(), QVariant(), QStringLiteral("1001"), kStamp});
        }
        adjustment({numbered(QStringLiteral("TZ"), i + 1, 4),
                    QStringLiteral("调整路径%1").arg(i + 1), 10000, 0, QVariant(),
                    QStringLiteral("2026-01-01"), QVariant(), code, QStringLiteral("全部科目")});
    }
}

void fill(db::Connection& c) {
    db::Transaction tx(c);
    // Organization comes first because every later fill except accounts and settings uses its
    // department codes. All the fills run in one transaction committed at the end.
    const QStringList departments = fillOrganization(c);
    fillAccounts(c);
    fillProjectsAndSeals(c, departments);
    fillFlows(c, departments);
    fillSettings(c);
    fillPermissions(c, departments);
    fillContractsAndPayments(c, departments);
    fillSuppliers(c, departments);
    fillBudgets(c, departments);
    tx.commit();
}

struct Statement {
    QString sql;
    // The values bound to the statement, in order, as the observer saw them.
    QVariantList bound;
};

// A menu window and the statements its opening ran.
struct Window {
    // Owned by the main window's menus; stays valid while the main window lives.
    QAction* item;
    std::vector<Statement> statements;
};

// The database, the signed-in session and the main window, made once per process.
struct Fixture {
    QTemporaryDir dir;
    QString full;
    // A file with the same tables and no rows, for the openings that measure the window alone.
    QString empty;
    std::unique_ptr<testsupport::InteractionScript> script;
    std::vector<Window> windows;
    // Names of the items whose first opening ran no statement; they get no benchmark.
    QStringList quiet;

    Fixture() {
        full = dir.filePath(QStringLiteral("bench.db"));
        empty = dir.filePath(QStringLiteral("empty.db"));
        QElapsedTimer made;
        made.start();
        // Only the filled database's creation is timed and printed.
        db::Connection::createEmbeddedFile(full, fill);
        std::printf("database of ten times the demo made in %.1f s\n",
                    static_cast<double>(made.elapsed()) / 1000.0);
        db::Connection::createEmbeddedFile(empty);
        use(full);
        // Signs in as the holder of post P00001 in the root department 01, with department
        // category 001 and post category 01.
        SetSession({holder(0), QStringLiteral("员工1"), QStringLiteral("01"),
                    QStringLiteral("部门1"), postCode(0), QStringLiteral("岗位1"),
                    QStringLiteral("001"), QStringLiteral("部门类别1"), QStringLiteral("01"),
                    QStringLiteral("岗位类别1")});
        // A box a window raises while opening fails its benchmark.
        script = std::make_unique<testsupport::InteractionScript>();
        // Boxes are collected instead of failing here; each benchmark reads them through boxes()
        // and marks itself skipped.
        script->setFailOnUnexpected(false);
        MDIForm1& main = MDIForm1::instance();
        main.show();
        main.resize(1280, 960);
        QApplication::setActiveWindow(&main);
        // Separators, submenus and the items in kNoWindow open no window of their own.
        for (QAction* a : main.menuItems()) {
            if (a->isSeparator() || a->menu() != nullptr || kNoWindow.contains(a->objectName())) {
                continue;
            }
            Window w{a, {}};
            // The observer captures w by reference. It is cleared before w is moved into windows,
            // so it never outlives the local.
            gConn.setStatementObserver([&w](const QString& sql, const QVariantList& bound) {
                w.statements.push_back({sql, bound});
            });
            QElapsedTimer opened;
            opened.start();
            // This first opening records the window's statements. Its time, printed below,
            // includes the first-use costs the benchmarks later avoid.
            open(a);
            const qint64 ms = opened.elapsed();
            gConn.setStatementObserver({});
            close();
            qint64 rows = 0;
            // Replaying once here counts the rows and makes any statement that fails to replay
            // show up before benchmarking.
            for (const Statement& s : w.statements) {
                rows += replayRaw(gConn.database(), s.sql, s.bound);
            }
            std::printf("%s: first opening %lld ms, %zu statements, %lld rows\n",
                        qPrintable(a->objectName()), static_cast<long long>(ms),
                        w.statements.size(), static_cast<long long>(rows));
            if (w.statements.empty()) {
                quiet << a->objectName();
            } else {
                // windows is not changed after the constructor, so the element pointers main hands
                // to the benchmarks stay valid.
                windows.push_back(std::move(w));
            }
        }
        if (!quiet.isEmpty()) {
            std::printf("not measured, they read nothing when opened: %s\n",
                        qPrintable(quiet.join(QStringLiteral(", "))));
        }
    }

    ~Fixture() {
        // Forms go first, then the main window and every deferred deletion, all while the
        // connection and session they may use still exist.
        close();
        delete MDIForm1::existing();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        script.reset();
        gConn.close();
        ClearSession();
    }

    // Opens the shared connection on the file; windows that reopen it find the same one.
    void use(const QString& file) {
        const QString connectionString = QStringLiteral("Provider=SQLite;Data Source=") + file;
        // The connection is reopened only when switching between the full and empty files, or
        // after it was closed. Benchmarks on the same file keep one connection.
        if (gConnString != connectionString || !gConn.isOpen()) {
            gConnString = connectionString;
            gConn.open(gConnString);
        }
    }

    // The user's click on the item, up to the window shown and painted.
    void open(QAction* item) {
        item->trigger();
        // The events the triggered slot posts, such as show and paint, are processed here, so they
        // fall inside the timed span.
        QCoreApplication::processEvents();
    }

    void close() {
        for (platform::Form* f : platform::forms::all()) {
            // Every open form is unloaded. Posted deferred deletions are then delivered at once,
            // so objects scheduled with deleteLater are gone before the next opening.
            f->Unload();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Texts of the boxes raised since the last call.
    QStringList boxes() {
        QStringList texts = script->unexpected();
        if (!texts.isEmpty()) {
            // After any box, a fresh script replaces the old one, so the next benchmark reports
            // only the boxes of its own window.
            script = std::make_unique<testsupport::InteractionScript>();
            script->setFailOnUnexpected(false);
        }
        return texts;
    }
};

// Made before the benchmarks are registered and gone before the application object is.
std::unique_ptr<Fixture> theFixture;

void open(benchmark::State& state, const Window* w, const QString& file) {
    Fixture& f = *theFixture;
    // One untimed opening and closing warms the caches for this file before the loop. Closing
    // inside the loop is paused, so only opening is timed.
    f.use(file);
    f.open(w->item);
    f.close();
    for (auto _ : state) {
        f.open(w->item);
        state.PauseTiming();
        f.close();
        state.ResumeTiming();
    }
    const QStringList boxes = f.boxes();
    // Any box raised by this window during the run marks the benchmark as failed, with the box
    // texts as its message.
    if (!boxes.isEmpty()) {
        state.SkipWithError(qPrintable(boxes.join(QStringLiteral("; "))));
    }
}

void BM_Open(benchmark::State& state, const Window* w) {
    open(state, w, theFixture->full);
}

void BM_EmptyOpen(benchmark::State& state, const Window* w) {
    open(state, w, theFixture->empty);
}

void BM_Replay(benchmark::State& state, const Window* w) {
    theFixture->use(theFixture->full);
    // One untimed replay first, so the replay also starts from the caches its own work leaves, as
    // the opening does.
    const QSqlDatabase db = gConn.database();
    for (const Statement& s : w->statements) {
        replayRaw(db, s.sql, s.bound);
    }
    for (auto _ : state) {
        for (const Statement& s : w->statements) {
            benchmark::DoNotOptimize(replayRaw(db, s.sql, s.bound));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The windows are made of widgets; the benchmark runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Made after Initialize has taken the benchmark flags, and before registration, which needs
    // the list of windows.
    theFixture = std::make_unique<Fixture>();
    for (const Window& w : theFixture->windows) {
        const std::string name = "/" + w.item->objectName().toStdString();
        // Each window gets three benchmarks sharing the suffix "/objectName". The reporter pairs
        // names by that suffix, so every BM_Open figure is set against its own BM_Replay.
        benchmark::RegisterBenchmark(("BM_Open" + name).c_str(), BM_Open, &w)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Replay" + name).c_str(), BM_Replay, &w)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_EmptyOpen" + name).c_str(), BM_EmptyOpen, &w)
            ->Unit(benchmark::kMillisecond);
    }
    // The second line of figures: where the opening with no data reaches the target already,
    // building the window alone costs more than the target leaves it.
    std::vector<RatioReporter::Ratio> ratios{
        {"BM_Open", "BM_Replay", "opening / raw replay", 3.0},
        {"BM_EmptyOpen", "BM_Replay", "opening with no data / raw replay", 3.0}};
    for (const char* margin :
         {"/报销审批路径设置", "/合同类型设置", "/奖金类审批流程设置", "/预算计划体系设置"}) {
        ratios.push_back({std::string("BM_Open") + margin, std::string("BM_Replay") + margin,
                          std::string("opening with a margin / raw replay") + margin, 2.5});
    }
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The fixture holds widgets, so it is destroyed while the QApplication still exists.
    theFixture.reset();
    return 0;
}
