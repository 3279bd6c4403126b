#include "parent_gone.h"

namespace testsupport {

QList<ParentGone> parentGoneCharges() {
    return {};
}

}  // namespace testsupport
