/*
 * Builds the SQL text of the delivery-note queries by concatenation, quoting dates, stores, order
 * numbers and material names through QuotStr. Every order-row query filters MATORDER by order
 * date, the selection's delivery order number and the store. The A4, M1 and count queries also
 * left-join MatList on material name and filter on its type through conditions(). The Letter
 * quantity queries come in per-material, batched, joined and per-store forms that share the date,
 * order-number and store filters, so their results can stand in for one another. The type list
 * goes into the in-list as the caller gave it.
 */
#include "deliverynotes/NoteQuery.h"

#include "db/Literals.h"
#include "db/MatTypeLiterals.h"

QString NoteQuery::orderNo(const Selection& selection)
{
    return selection.deliveryOrderNo();
}

QString NoteQuery::typeList(const QString& matTypes)
{
    // The field is meant to hold only literals the type picker wrote; a list edited elsewhere
    // (settings store, batch options) must not smuggle SQL into the in-list.
    MatTypeLiterals::codes(matTypes);
    return matTypes;
}

QString NoteQuery::orderNoCondition(const Selection& selection, const QString& column)
{
    // The result is " And ", the column, " = " and the quoted order number; each query appends it
    // right after its date condition.
    return QStringLiteral(" And ") + column + QStringLiteral(" = ") + QuotStr(orderNo(selection));
}

QString NoteQuery::typeHeading(const QString& matTypes)
{
    // Every single quote is dropped, so a list of quoted literals such as 'A','B' reads A,B.
    QString heading = matTypes;
    return heading.remove(QLatin1Char('\''));
}

QString NoteQuery::typeCondition(const Selection& selection, const QString& matTypes, const QString& column)
{
    // An empty type list adds no condition, so every type is taken; notPrintMatType turns the
    // in-list into a not-in.
    if (matTypes.isEmpty())
        return QString();
    return QStringLiteral("  And ") + column +
           (selection.notPrintMatType ? QStringLiteral(" not in ( ") : QStringLiteral(" in ( ")) +
           typeList(matTypes) + QStringLiteral(")");
}

QString NoteQuery::conditions(const Selection& selection, const QString& date, const QString& matTypes,
                              const QString& store)
{
    // WHERE starts here, so conditions() must be the first filter after the join; OrderDate is
    // left unqualified.
    QString sql = QStringLiteral("  WHERE OrderDate = ") + QuotStr(date);
    sql += orderNoCondition(selection, QStringLiteral("o.OrderNO"));
    sql += QStringLiteral("  And o.StoreID = ") + QuotStr(store);
    sql += typeCondition(selection, matTypes, QStringLiteral("m.MatType"));
    return sql;
}

QString NoteQuery::a4Rows(const Selection& selection, const QString& date, const QString& matTypes,
                          const QString& store)
{
    QString sql =
        QStringLiteral(" SELECT o.MatName, o.Qty , m.matno, m.mattype, m.matunit, m.matprice, m.remark ") +
        QStringLiteral(" From MATORDER o Left Join MatList m ") +
        QStringLiteral("   On o.MatName  = m.MatName ") + conditions(selection, date, matTypes, store);
    // Zero-quantity rows are dropped unless printQty0 is set; m1Rows has no such filter.
    if (!selection.printQty0)
        sql += QStringLiteral("  And o.Qty <> 0 ");
    return sql + QStringLiteral(" Order By m.matno ");
}

QString NoteQuery::noteRowCount(const Selection& selection, const QString& date, const QString& matTypes,
                                const QString& store, bool returns)
{
    QString sql = QStringLiteral("SELECT Count(*) as CountItem ") +
                  QStringLiteral(" From MATORDER o Left Join MatList m ") +
                  QStringLiteral("   On o.MatName  = m.MatName ") +
                  conditions(selection, date, matTypes, store);
    // Return counts keep only negative quantities, so a count of 0 means the store has no return
    // rows and gets no M1 page.
    if (returns)
        sql += QStringLiteral(" And o.Qty < 0 ");
    return sql;
}

QString NoteQuery::m1Rows(const Selection& selection, const QString& date, const QString& matTypes,
                          const QString& store, bool returns)
{
    // Both the order row's matno and the master's are selected, the order row's first.
    QString sql =
        QStringLiteral(" SELECT o.MatName, o.matno , o.Qty , m.matno, m.mattype, m.matunit, m.matprice") +
        QStringLiteral(" From MATORDER o Left Join MatList m ") +
        QStringLiteral("   On o.MatName  = m.MatName ") + conditions(selection, date, matTypes, store);
    if (returns)
        sql += QStringLiteral(" And o.Qty < 0 ");
    return sql + QStringLiteral(" Order By m.matno ");
}

QString NoteQuery::letterCount(const Selection& selection, const QString& matTypes)
{
    // "where 1 = 1" gives typeCondition's leading And something to attach to, whether or not a
    // condition is added.
    return QStringLiteral(" SELECT Count(*) as CountItem ") + QStringLiteral("   From matlist ") +
           QStringLiteral("  where 1 = 1 ") + typeCondition(selection, matTypes, QStringLiteral("MatType"));
}

QString NoteQuery::letterMaterials(const Selection& selection, const QString& matTypes)
{
    return QStringLiteral(" SELECT matno, mattype, matname, matunit, matprice ") +
           QStringLiteral("   From matlist ") + QStringLiteral("  where 1 = 1 ") +
           typeCondition(selection, matTypes, QStringLiteral("MatType")) + QStringLiteral("  order by matno");
}

QString NoteQuery::letterQtyBody(const Selection& selection, const QString& date, const QString& matName,
                                 const QString& store)
{
    // The body starts after the select keyword, so letterQty and letterQtyBatch can each put their
    // own select list in front of it. The name is compared with a literal, not through a join.
    QString sql = QStringLiteral(" qty from matorder ") + QStringLiteral("   Where OrderDate = ") +
                  QuotStr(date) + QStringLiteral("     and matname = ") + QuotStr(matName);
    sql += orderNoCondition(selection, QStringLiteral("OrderNO"));
    return sql + QStringLiteral("  And StoreID = ") + QuotStr(store);
}

QString NoteQuery::letterQty(const Selection& selection, const QString& date, const QString& matName,
                             const QString& store)
{
    return QStringLiteral(" select") + letterQtyBody(selection, date, matName, store);
}

QString NoteQuery::letterQtyBatch(const Selection& selection, const QString& date,
                                  const QStringList& matNames, int firstTag, const QString& store)
{
    QStringList queries;
    queries.reserve(matNames.size());
    // Each query is tagged with firstTag + i, the name's index in the caller's whole list: with
    // firstTag 50 and three names the tags are 50, 51 and 52, which readBatches maps back through
    // names.at.
    for (qsizetype i = 0; i < matNames.size(); ++i)
        queries << QStringLiteral(" select %1 as k,").arg(firstTag + i) +
                       letterQtyBody(selection, date, matNames.at(i), store);
    return queries.join(QStringLiteral(" union all"));
}

QString NoteQuery::letterQtyJoined(const Selection& selection, const QString& date, const QString& store)
{
    // Column order matters to the reader: master name, quantity, order name, RNo. The kinds of
    // columns 0 and 2 decide whether the join is used, and the inner join leaves out order rows
    // whose name has no master match.
    QString sql = QStringLiteral(" select m.matname, o.qty, o.matname, o.RNo from matorder o ") +
                  QStringLiteral(" Inner Join matlist m On o.matname = m.matname ") +
                  QStringLiteral("   Where o.OrderDate = ") + QuotStr(date);
    sql += orderNoCondition(selection, QStringLiteral("o.OrderNO"));
    return sql + QStringLiteral("  And o.StoreID = ") + QuotStr(store);
}

QString NoteQuery::letterQtyOfStore(const Selection& selection, const QString& date, const QString& store)
{
    // Reads every row of the store for the date and order number, with RNo, so the oldest row for
    // each name can be kept.
    QString sql = QStringLiteral(" select matname, qty, RNo from matorder ") +
                  QStringLiteral("   Where OrderDate = ") + QuotStr(date);
    sql += orderNoCondition(selection, QStringLiteral("OrderNO"));
    return sql + QStringLiteral("  And StoreID = ") + QuotStr(store);
}
