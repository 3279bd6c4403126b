#pragma once

#include "documents/default_route.h"
#include "fixture_db.h"
#include "platform/form.h"
#include "window_test.h"

// The documents the delete tables share: a route of four steps on document D1, and a catalogue
// of four types and four documents.
namespace testsupport {

inline void documentRouteFixture(FixtureDb& db) {
    db.addOrganization();
    db.exec(
        QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) "
                       "VALUES ('P04', '主管', '0101', NULL)"));
    db.exec(
        QStringLiteral("INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, "
                       "流程类型, 是否公告, 是否通知, 审批文件, 公用, 修改路径, "
                       "部门主管审批, 印章名称) VALUES ('D1', '文件D1', '01', '多级', "
                       "0, 0, 1, 1, 1, 1, '')"));
    int number = 0;
    for (const auto& [dept, post] :
         {std::pair{"01", "P01"}, {"0101", "P02"}, {"0101", "P03"}, {"0101", "P04"}}) {
        db.exec(QStringLiteral("INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, "
                               "岗位编号, 环节序号, 单级流转, 需要回复) VALUES ('D1', ?, "
                               "?, ?, 0, 0)"),
                {QString::fromUtf8(dept), QString::fromUtf8(post), ++number});
    }
}

inline QWidget* openDocumentRoute() {
    using W = frmXZ文件默认流转路径设置;
    testsupport::showMainWindow();
    W::Open(QStringLiteral("D1"), QStringLiteral("文件D1"), true,
            shownDocument(QStringLiteral("D1")));
    return static_cast<QWidget*>(platform::forms::existing<W>());
}

inline void documentCatalogueFixture(FixtureDb& db) {
    db.addOrganization();
    for (const char* code : {"01", "02", "03", "04"}) {
        db.exec(QStringLiteral("INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES (?, ?)"),
                {QString::fromUtf8(code), QStringLiteral("类型") + QString::fromUtf8(code)});
    }
    for (const char* number : {"A1", "A2", "A3", "A4"}) {
        db.exec(QStringLiteral("INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, "
                               "是否公告, 是否通知, 审批文件, 公用, 修改路径, 部门主管审批, "
                               "印章名称) VALUES (?, ?, '01', '多级', 0, 0, 1, 1, 0, 0, '')"),
                {QString::fromUtf8(number), QStringLiteral("文件") + QString::fromUtf8(number)});
        db.exec(QStringLiteral("INSERT INTO 编码规则 (文头, 流水号位数, 是否含年, 是否含月, "
                               "是否部门简称, 名称, 编号) VALUES ('嘉物请', 3, 1, 1, 1, ?, ?)"),
                {QStringLiteral("文件") + QString::fromUtf8(number), QString::fromUtf8(number)});
    }
}

}  // namespace testsupport
