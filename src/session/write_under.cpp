#include "session/write_under.h"

#include "session/shared_connection.h"
#include "session/still_there.h"

namespace session {

WriteUnder WriteUnderRecord(const ShownRecord& record, const std::function<bool()>& write) {
    db::Transaction transaction(gConn);
    if (!StillThere(record.table, record.idColumn, record.id, record.codeColumn, record.code)) {
        return WriteUnder::RecordGone;
    }
    if (!write()) {
        return WriteUnder::NotWritten;
    }
    transaction.commit();
    return WriteUnder::Written;
}

}  // namespace session
