#include "code_chosen.h"

namespace testsupport {

QList<CodeChosenRow> codeChosenApprovals() {
    return {};
}

}  // namespace testsupport
