#pragma once

#include <QList>
#include <QString>

class DbConnection;

/** One delivery order line on its way to MATORDER. */
struct MatOrderRec {
    double RNo = 0; // 0 = not yet stored
    QString StoreID;
    QString OrderDate; // stored form "YYYY/MM/DD"
    QString OrderNo;
    QString MatName;
    double Qty = 0;
    QString Remark;
    double MatPrice = 0;
    QString MatNo;
};

/** Rewrites the row with the record's RNo; false (after an error box) when the statement failed. */
bool UPD_MATORDER(const MatOrderRec& rec, DbConnection& connection);
/** Inserts the record and sets its RNo from the identity query; false (logged silently) on failure. */
bool ADD_MATORDER(MatOrderRec& rec, DbConnection& connection);

/**
 * Inserts many new lines in multi-row statements, each line stamped FileDate and UpdDate with the
 * database's current time in the statement itself: the rows ADD_MATORDER and the stamp update
 * leave, in a fraction of the round trips. The lines' RNo stay 0. False (logged silently under
 * "ADD_MATORDER") on failure.
 */
bool ADD_MATORDER_Rows(const QList<MatOrderRec>& recs, DbConnection& connection);

namespace matorder {
/** The UPDATE statement of UPD_MATORDER. */
QString updateSql(const MatOrderRec& rec);
/** The INSERT statement of ADD_MATORDER. */
QString insertSql(const MatOrderRec& rec);
/** One multi-row INSERT of \a recs with both time stamps. */
QString insertRowsSql(const QList<MatOrderRec>& recs);
} // namespace matorder
