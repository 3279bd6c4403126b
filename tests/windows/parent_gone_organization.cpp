#include "parent_gone.h"

namespace testsupport {

QList<ParentGone> parentGoneOrganization() {
    return {};
}

}  // namespace testsupport
