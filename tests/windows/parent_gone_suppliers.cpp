#include "parent_gone.h"

namespace testsupport {

QList<ParentGone> parentGoneSuppliers() {
    return {};
}

}  // namespace testsupport
