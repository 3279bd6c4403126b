#include "held_enter.h"

namespace testsupport {

QList<HeldEnterRow> heldEnterApprovals() {
    return {};
}

}  // namespace testsupport
