#include "held_enter.h"

namespace testsupport {

QList<HeldEnterRow> heldEnterOrganization() {
    return {};
}

}  // namespace testsupport
