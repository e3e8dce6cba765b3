#pragma once

#include <QString>

class DbConnection;

/**
 * The two queries a save runs for a worksheet line where the database must do the comparing
 * (see TextComparison::savesInMemory): the stored delivery line of a store and material, and the material's
 * number and price. Each is the per-line query of the save as it always was.
 */
class SaveLookups {
public:
    SaveLookups(DbConnection& connection, const QString& date, const QString& orderNo);

    struct Stored {
        bool found = false;
        double rno = 0;
        double qty = 0;
        double price = 0;
    };
    /** The first stored line of \a storeId and \a matName. */
    Stored storedLine(const QString& storeId, const QString& matName);
    /** The material's number and price; false when MatList has no such name. */
    bool material(const QString& matName, QString& matNo, double& price);

private:
    DbConnection& m_db;
    QString m_dateLiteral;
    QString m_orderNoLiteral;
};
