#include "parent_gone.h"

namespace testsupport {

QList<ParentGone> parentGoneFlows() {
    return {};
}

}  // namespace testsupport
