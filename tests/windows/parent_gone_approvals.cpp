#include "parent_gone.h"

namespace testsupport {

QList<ParentGone> parentGoneApprovals() {
    return {};
}

}  // namespace testsupport
