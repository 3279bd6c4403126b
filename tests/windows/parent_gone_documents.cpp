#include "parent_gone.h"

namespace testsupport {

QList<ParentGone> parentGoneDocuments() {
    return {};
}

}  // namespace testsupport
