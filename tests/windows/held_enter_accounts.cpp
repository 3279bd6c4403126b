#include "held_enter.h"

namespace testsupport {

QList<HeldEnterRow> heldEnterAccounts() {
    return {};
}

}  // namespace testsupport
