#include "code_chosen.h"

namespace testsupport {

QList<CodeChosenRow> codeChosenOrganization() {
    return {};
}

}  // namespace testsupport
