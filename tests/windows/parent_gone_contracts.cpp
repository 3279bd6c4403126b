#include "parent_gone.h"

namespace testsupport {

QList<ParentGone> parentGoneContracts() {
    return {};
}

}  // namespace testsupport
