#include "held_enter.h"

namespace testsupport {

QList<HeldEnterRow> heldEnterSeals() {
    return {};
}

}  // namespace testsupport
