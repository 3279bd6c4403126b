#include "code_chosen.h"

namespace testsupport {

QList<CodeChosenRow> codeChosenBudget() {
    return {};
}

}  // namespace testsupport
