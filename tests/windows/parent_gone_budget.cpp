#include "parent_gone.h"

namespace testsupport {

QList<ParentGone> parentGoneBudget() {
    return {};
}

}  // namespace testsupport
