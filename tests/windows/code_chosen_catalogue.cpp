#include "code_chosen.h"

namespace testsupport {

QList<CodeChosenRow> codeChosenCatalogue() {
    return {};
}

}  // namespace testsupport
