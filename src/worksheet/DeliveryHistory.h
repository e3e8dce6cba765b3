#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class DbConnection;

/**
 * 變更記錄: who changed a store's delivery of a material on a day, from what to what, when and how.
 * Where the installation has the table MATORDERLOG (the schema scripts make it; README tells how to
 * add it), every save writes one row per line it changed, in its own transaction; without the
 * table nothing is written or said. Values go in bound, never as SQL text.
 */
namespace deliveryhistory
{

/** How a line came to be saved. */
enum class How { Window, Batch, Overwrite, KeepTheirs, Allocation };

/** The code a row stores ("WINDOW", "BATCH", ...) and the words the clerk reads for it. */
QString code(How how);
QString shown(const QString& code);

struct Change {
    QString storeId;
    QString matName;
    bool hadLine = false; // false: the line was new (its old quantity and price are NULL)
    double oldQty = 0;
    double newQty = 0;
    double oldPrice = 0;
    double newPrice = 0;
    How how = How::Window;
};

struct Entry {
    QString storeId;
    QString orderDate; // stored form
    QString orderNo;
    QString matName;
    bool hadLine = false;
    double oldQty = 0;
    double newQty = 0;
    double oldPrice = 0;
    double newPrice = 0;
    QString user;
    QString how; // the stored code
    QDateTime when;
};

/** True when \a connection's database keeps the history (DatabaseBehaviour::keepsDeliveryHistory). */
bool kept(DbConnection& connection);

/**
 * Writes \a changes of the lines of \a date (stored form) and \a orderNo, signed by \a user at the
 * database's time; throws on failure, so the save around it rolls back.
 */
void record(DbConnection& connection, const QString& date, const QString& orderNo,
            const QList<Change>& changes, const QString& user);
/** The same for \a count changes, each made by \a change(i) when it is written: a chain's first
    save of a day need not hold them all at once. \a direct false: never by COPY or SQLite's own
    API, where the lines' own feed (MatOrderBulk::feedOf) would take them so. */
void record(DbConnection& connection, const QString& date, const QString& orderNo, qsizetype count,
            const std::function<Change(qsizetype)>& change, const QString& user, bool direct = true);

/** The history of one line (store, day, order number, material), newest first. */
QList<Entry> ofLine(DbConnection& connection, const QString& storeId, const QString& date,
                    const QString& orderNo, const QString& matName);
/** The history of \a stores on \a date, by store, material and time. */
QList<Entry> ofDay(DbConnection& connection, const QString& date, const QStringList& stores);

} // namespace deliveryhistory
