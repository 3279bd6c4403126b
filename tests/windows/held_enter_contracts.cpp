#include "held_enter.h"

namespace testsupport {

QList<HeldEnterRow> heldEnterContracts() {
    return {};
}

}  // namespace testsupport
