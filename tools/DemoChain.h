#pragma once

#include <QDate>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <functional>

class DbConnection;

/**
 * A believable Traditional Chinese store chain for demonstrations and benchmarks: zones (and the
 * hidden zone "XXX"), stores, material types and materials with units, prices and safety stocks,
 * shifts, head-office stock counts, store orders for the recent days with some saved "DPX" lines,
 * and the parameters the program reads.
 */
class DemoChain
{
public:
    struct Scale {
        int stores = 8;
        int materials = 120;
        int days = 14;
        QDate lastDay = QDate::currentDate();
        quint32 seed = 703;
        bool shiftMode = false;
        // Every store orders every material on the last day: a full day as the benches time it.
        bool denseLastDay = false;
    };

    explicit DemoChain(const Scale& scale);

    /** Fills the (empty, schema-ready) main database; \a progress gets lines to print. */
    void fillMain(DbConnection& connection, const std::function<void(const QString&)>& progress);
    /** Fills the menu database: user demo/demo of group HQ may run DPX703, clerk/clerk of STORE may not. */
    static void fillMenu(DbConnection& connection, const QString& apid);

    static QString chainName();

private:
    struct Material {
        QString no, name, type, unit;
        double price;
        int safety; // 0: none recorded
    };

    void makeMaterials();
    QStringList storeIds() const;

    Scale m_scale;
    QRandomGenerator m_random;
    QList<Material> m_materials;
};
