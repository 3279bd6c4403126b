#include "code_chosen.h"

namespace testsupport {

QList<CodeChosenRow> codeChosenDocuments() {
    return {};
}

}  // namespace testsupport
