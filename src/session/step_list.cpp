#include "session/step_list.h"

#include <algorithm>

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

// " AND (condition)" for a list that leaves some of the table's rows unlisted.
QString listedCondition(const StepList& list) {
    return list.listedWhen.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(list.listedWhen);
}

// A number as bound: a NULL with its type.
QVariant boundNumber(std::optional<qint64> number) {
    return number ? QVariant(*number) : QVariant(QMetaType::fromType<qint64>());
}

// " AND id = ? AND number held as listed" with its values; a NULL listed matches only a NULL,
// through IS NULL.
QString asListed(const StepList& list, const ListedStep& step, QVariantList& params) {
    const QVariant held = boundNumber(step.number);
    params << step.id << held << held;
    return QStringLiteral(" AND %1 = ? AND (%2 = ? OR (%2 IS NULL AND ? IS NULL))")
        .arg(list.idColumn, list.numberColumn);
}

// Gives a listed step the number `to` while it still holds the number it was listed with and is
// still listed; false when no row did.
bool placeStep(db::Connection& conn, const StepList& list, const ListedStep& step,
               std::optional<qint64> to) {
    QVariantList params{boundNumber(to)};
    const QString listed = asListed(list, step, params);
    const QString owner = ownerCondition(list, params);
    return conn.execOne(
        QStringLiteral("UPDATE %1 SET %2 = ? WHERE 1 = 1%3%4%5")
            .arg(list.table, list.numberColumn, listed, owner, listedCondition(list)),
        params);
}

// Whether a listed step is still listed with the number it was listed with.
bool holdsListed(db::Connection& conn, const StepList& list, const ListedStep& step) {
    QVariantList params;
    const QString listed = asListed(list, step, params);
    const QString owner = ownerCondition(list, params);
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 1 = 1%2%3%4")
                           .arg(list.table, listed, owner, listedCondition(list)),
                       params)
               .toLongLong() > 0;
}

// Whether the list holds as many rows as were listed: none has joined it or left it.
bool sameCount(db::Connection& conn, const StepList& list, qsizetype listed) {
    QVariantList params;
    const QString owner = ownerCondition(list, params);
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 1 = 1%2%3")
                           .arg(list.table, owner, listedCondition(list)),
                       params)
               .toLongLong() == listed;
}

// The number a new row takes after the listed rows by the rule; a rule that counts the rows the
// window does not list reads them.
qint64 numberAfter(db::Connection& conn, const StepList& list, const QList<ListedStep>& listed,
                   Appended rule) {
    if (rule == Appended::AtCount) {
        return listed.size() + 1;
    }
    qint64 number = rule == Appended::AfterHighest ? 1 : listed.size() + 1;
    for (const ListedStep& step : listed) {
        if (step.number && *step.number >= number) {
            number = *step.number + 1;
        }
    }
    if (rule != Appended::AfterUnlisted || list.listedWhen.isEmpty()) {
        return number;
    }
    QVariantList params;
    const QString owner = ownerCondition(list, params);
    const QVariant unlisted =
        conn.scalar(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE NOT (%3)%4")
                        .arg(list.numberColumn, list.table, list.listedWhen, owner),
                    params);
    return unlisted.isNull() ? number : std::max(number, unlisted.toLongLong() + 1);
}

}  // namespace

QString DepartmentAndPostThere(const QString& table) {
    return QStringLiteral(
               "EXISTS (SELECT 1 FROM 职能部门new WHERE 职能部门new.职能部门编号 = "
               "%1.部门编号) AND EXISTS (SELECT 1 FROM 岗位信息new WHERE "
               "岗位信息new.岗位代号 = %1.岗位编号)")
        .arg(table);
}

bool SwapStepNumbers(db::Connection& conn, const StepList& list, const ListedStep& step,
                     const ListedStep& neighbour) {
    return PlaceSteps(conn, list, {{step, neighbour.number}, {neighbour, step.number}});
}

bool MoveStepNumber(db::Connection& conn, const StepList& list, const ListedStep& step, qint64 to,
                    const std::optional<ListedStep>& neighbour) {
    db::Transaction transaction(conn);
    if (!placeStep(conn, list, step, to)) {
        return false;
    }
    // A neighbour listed with another number than the step's new one stays where it is; one
    // whose number changed since it was listed refuses the move.
    if (neighbour && !(neighbour->number == to ? placeStep(conn, list, *neighbour, step.number)
                                               : holdsListed(conn, list, *neighbour))) {
        return false;
    }
    transaction.commit();
    return true;
}

bool RenumberFollowingSteps(db::Connection& conn, const StepList& list, const ListedStep& step) {
    db::Transaction transaction(conn);
    QVariantList params;
    const QString listed = asListed(list, step, params);
    QString owner = ownerCondition(list, params);
    if (!conn.execOne(
            QStringLiteral("DELETE FROM %1 WHERE 1 = 1%2%3").arg(list.table, listed, owner),
            params)) {
        return false;
    }
    // Steps of one number are approved side by side: while another step holds the deleted
    // one's number, the later steps keep theirs, or they would move up beside it. A step of no
    // number has no later steps.
    if (step.number) {
        const qint64 k = *step.number;
        params = {k};
        owner = ownerCondition(list, params);
        params << k;
        const QString sameOwner = ownerCondition(list, params, QStringLiteral("same"));
        conn.exec(QStringLiteral("UPDATE %1 SET %2 = %2 - 1 WHERE %2 > ?%3 AND NOT EXISTS "
                                 "(SELECT 1 FROM %1 same WHERE same.%2 = ?%4)")
                      .arg(list.table, list.numberColumn, owner, sameOwner),
                  params);
    }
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
    if (!sameCount(conn, list, order.size())) {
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

ProposedStep ProposeStep(db::Connection& conn, const StepList& list,
                         const QList<ListedStep>& listed, Appended rule) {
    return {list, listed, rule, numberAfter(conn, list, listed, rule)};
}

bool WriteProposed(db::Connection& conn, const ProposedStep& proposal,
                   const std::function<void(qint64 number)>& write) {
    const StepList& list = proposal.list_;
    db::Transaction transaction(conn);
    for (const ListedStep& step : proposal.listed_) {
        if (!holdsListed(conn, list, step)) {
            return false;
        }
    }
    if (!sameCount(conn, list, proposal.listed_.size()) ||
        numberAfter(conn, list, proposal.listed_, proposal.rule_) != proposal.number_) {
        return false;
    }
    write(proposal.number_);
    transaction.commit();
    return true;
}

bool StillListed(db::Connection& conn, const StepList& list, qint64 id) {
    return ListedRowHolds(conn, list, list.idColumn, id);
}

bool ListedRowHolds(db::Connection& conn, const StepList& list, const QString& column,
                    const QVariant& value) {
    QVariantList params{value};
    const QString owner = ownerCondition(list, params);
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?%3%4")
                           .arg(list.table, column, owner, listedCondition(list)),
                       params)
               .toLongLong() > 0;
}

}  // namespace session
