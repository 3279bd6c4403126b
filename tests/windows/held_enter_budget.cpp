#include "held_enter.h"

namespace testsupport {

QList<HeldEnterRow> heldEnterBudget() {
    return {};
}

}  // namespace testsupport
