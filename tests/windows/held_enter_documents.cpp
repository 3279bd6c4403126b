#include "held_enter.h"

namespace testsupport {

QList<HeldEnterRow> heldEnterDocuments() {
    return {};
}

}  // namespace testsupport
