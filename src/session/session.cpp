#include "session/session.h"

#include <array>

namespace {

std::array<QString*, 10> sessionFields() {
    return {&gUserID,   &gUserName,     &gDeptCode,     &gDeptName,     &gPostCode,
            &gPostName, &gDeptTypeCode, &gDeptTypeName, &gPostTypeCode, &gPostTypeName};
}

}  // namespace

QStringList SessionValues() {
    QStringList out;
    for (const QString* f : sessionFields()) {
        out << *f;
    }
    return out;
}

void SetSession(const QStringList& values) {
    const auto fields = sessionFields();
    for (size_t i = 0; i < fields.size(); ++i) {
        *fields[i] = static_cast<qsizetype>(i) < values.size()
                         ? values.at(static_cast<qsizetype>(i))
                         : QString();
    }
}

void ClearSession() {
    SetSession({});
}
