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

/**
 * Rewrites the row with the record's RNo on \a connection. Throws on failure: the save it runs in
 * rolls back first and then logs the failure under this name, with the error box.
 */
void UPD_MATORDER(const MatOrderRec& rec, DbConnection& connection);
/**
 * Inserts the record and sets its RNo from the identity query of \a connection's database. Throws
 * on failure; the save logs it under this name without a box.
 */
void ADD_MATORDER(MatOrderRec& rec, DbConnection& connection);
