#include "session/step_list.h"

#include "db/connection.h"

namespace session {

namespace {

// " AND owner = ?" with its value, or nothing for a table that is one list. The column is
// qualified with `alias` when one is given.
QString ownerCondition(const StepList& list, QVariantList& params, const QString& alias = {}) {
    if (list.ownerColumn.isEmpty()) {
        return {};
    }
    params << list.owner;
    return QStringLiteral(" AND %1%2 = ?")
        .arg(alias.isEmpty() ? QString() : alias + QLatin1Char('.'), list.ownerColumn);
}

// Sets the number of one step while it holds the expected one; false when no row did.
bool moveNumber(db::Connection& conn, const StepList& list, qint64 id, qint64 from, qint64 to) {
    QVariantList params{to, id, from};
    const QString owner = ownerCondition(list, params);
    return conn.execOne(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %2 = ?%4")
                            .arg(list.table, list.numberColumn, list.idColumn, owner),
                        params);
}

// " AND (condition)" for a list that leaves some of the table's rows unlisted.
QString listedCondition(const StepList& list) {
    return list.listedWhen.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(list.listedWhen);
}

// Gives a listed step the number `to` while it still holds the number it was listed with and is
// still listed; false when no row did.
bool placeStep(db::Connection& conn, const StepList& list, const ListedStep& step, qint64 to) {
    // A NULL listed matches only a NULL, through IS NULL; the value is bound with its type.
    const QVariant held =
        step.number ? QVariant(*step.number) : QVariant(QMetaType::fromType<qint64>());
    QVariantList params{to, step.id, held, held};
    const QString owner = ownerCondition(list, params);
    return conn.execOne(
        QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND (%2 = ? OR "
                       "(%2 IS NULL AND ? IS NULL))%4%5")
            .arg(list.table, list.numberColumn, list.idColumn, owner, listedCondition(list)),
        params);
}

}  // namespace

bool SwapStepNumbers(db::Connection& conn, const StepList& list, qint64 stepId, qint64 stepNumber,
                     qint64 neighbourId, qint64 neighbourNumber) {
    db::Transaction transaction(conn);
    if (!moveNumber(conn, list, stepId, stepNumber, neighbourNumber) ||
        !moveNumber(conn, list, neighbourId, neighbourNumber, stepNumber)) {
        return false;
    }
    transaction.commit();
    return true;
}

bool MoveStepNumber(db::Connection& conn, const StepList& list, qint64 stepId, qint64 from,
                    qint64 to, std::optional<qint64> neighbourId) {
    db::Transaction transaction(conn);
    if (!moveNumber(conn, list, stepId, from, to)) {
        return false;
    }
    // A neighbour that does not hold the number is left as it is.
    if (neighbourId) {
        moveNumber(conn, list, *neighbourId, to, from);
    }
    transaction.commit();
    return true;
}

bool RenumberFollowingSteps(db::Connection& conn, const StepList& list, qint64 stepId, qint64 k) {
    db::Transaction transaction(conn);
    QVariantList params{stepId, k};
    QString owner = ownerCondition(list, params);
    if (!conn.execOne(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?%4")
                          .arg(list.table, list.idColumn, list.numberColumn, owner),
                      params)) {
        return false;
    }
    // Steps of one number are approved side by side: while another step holds the deleted
    // one's number, the later steps keep theirs, or they would move up beside it.
    params = {k};
    owner = ownerCondition(list, params);
    params << k;
    const QString sameOwner = ownerCondition(list, params, QStringLiteral("same"));
    conn.exec(QStringLiteral("UPDATE %1 SET %2 = %2 - 1 WHERE %2 > ?%3 AND NOT EXISTS "
                             "(SELECT 1 FROM %1 same WHERE same.%2 = ?%4)")
                  .arg(list.table, list.numberColumn, owner, sameOwner),
              params);
    transaction.commit();
    return true;
}

bool RewriteStepOrder(db::Connection& conn, const StepList& list, const QList<ListedStep>& order) {
    db::Transaction transaction(conn);
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (!placeStep(conn, list, order[i], qint64(i + 1))) {
            return false;
        }
    }
    // Every row given is still listed; no other row may have joined them.
    QVariantList params;
    const QString owner = ownerCondition(list, params);
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 1 = 1%2%3")
                        .arg(list.table, owner, listedCondition(list)),
                    params)
            .toLongLong() != order.size()) {
        return false;
    }
    transaction.commit();
    return true;
}

bool PlaceSteps(db::Connection& conn, const StepList& list, const QList<PlacedStep>& steps) {
    db::Transaction transaction(conn);
    for (const PlacedStep& placed : steps) {
        if (!placeStep(conn, list, placed.step, placed.number)) {
            return false;
        }
    }
    transaction.commit();
    return true;
}

}  // namespace session
