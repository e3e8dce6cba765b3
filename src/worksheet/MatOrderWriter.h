#pragma once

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

namespace matorder {
/** The UPDATE statement of UPD_MATORDER. */
QString updateSql(const MatOrderRec& rec);
/** The INSERT statement of ADD_MATORDER. */
QString insertSql(const MatOrderRec& rec);
/** Runs the statement of UPD_MATORDER; throws on failure. */
void update(const MatOrderRec& rec, DbConnection& connection);
/** Runs the insert and the identity query of ADD_MATORDER and sets the record's RNo; throws on failure. */
void add(MatOrderRec& rec, DbConnection& connection);
} // namespace matorder
