#pragma once

#include "fixture_db.h"

namespace testsupport {

// The contract type whose route the window tables list: HT01, a 付款合同 of several levels open
// to every department, in the organization its steps name.
inline void contractTypeHT01(FixtureDb& db) {
    db.addOrganization();
    db.exec(
        QStringLiteral("INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 单级流转, "
                       "部门主管审批, 公用) VALUES ('HT01', '类型', '付款合同', 0, 0, 1)"));
}

}  // namespace testsupport
