#include "parent_gone.h"

namespace testsupport {

QList<ParentGone> parentGoneOrganizationMore() {
    return {};
}

}  // namespace testsupport
