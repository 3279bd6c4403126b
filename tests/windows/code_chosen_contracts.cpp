#include "code_chosen.h"

namespace testsupport {

QList<CodeChosenRow> codeChosenContracts() {
    return {};
}

}  // namespace testsupport
