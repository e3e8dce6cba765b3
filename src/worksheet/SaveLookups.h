#pragma once

#include <QHash>
#include <QString>

class DbConnection;

/**
 * The two lookups a save makes for every worksheet line: the stored delivery line of a store and
 * material, and the material's number and price. Where the database compares texts exactly
 * (SQLite, PostgreSQL) each store's lines and the material list are read once and answered from
 * memory, which gives the same answers as the per-line queries; elsewhere (case- or
 * blank-insensitive collations) the per-line queries run as they are.
 */
class SaveLookups {
public:
    SaveLookups(DbConnection& connection, const QString& dateLiteral, const QString& orderNoLiteral);

    /** True where the answers come from memory (texts compared exactly by the database). */
    bool fromMemory() const { return m_cached; }
    /** Starts the lines of \a storeId. */
    void startStore(const QString& storeId);
    /** RNo of the stored line of \a matName for the current store; 0 when there is none. */
    double storedRNo(const QString& matName);
    /** Records a line just inserted, so a later worksheet row of the same name finds it. */
    void inserted(const QString& matName, double rno);
    /** The material's number and price; false when MatList has no such name. */
    bool material(const QString& matName, QString& matNo, double& price);

private:
    struct Material {
        QString matNo;
        double price = 0;
    };
    static QString keyOf(const QString& name) { return name.trimmed(); }

    DbConnection& m_db;
    QString m_dateLiteral;
    QString m_orderNoLiteral;
    QString m_storeLiteral;
    bool m_cached = false;
    bool m_materialsRead = false;
    QHash<QString, double> m_lines;
    QHash<QString, Material> m_materials;
};
