/*
 * A test fixture, run once per backend, that builds a delivery day and runs the store and category
 * summaries against it. SetUp skips unavailable backends and then sets up the pieces in order. It
 * creates the installation and error log path, sets the date display form, applies the schema and
 * fills the stores, materials and orders. Only after the rows are in does it open the connection.
 * The preview's load and show callbacks are counters that hand back m_report. The helpers read the
 * results back, from the export grid or from the printed document's body rows.
 */
#include "ReportFixture.h"

#include "app/globals.h"
#include "platform/DbConnection.h"

#include <QDate>

QString oddName()
{
    // Used in both the materials and the orders, because an order counts only when its MatName
    // matches the material's name.
    return QStringLiteral("Joe's \"Best\", tea\nnew");
}

void ReportFixture::SetUp()
{
    // Skips the test when this backend is not available, before anything is created.
    DPX_REQUIRE_BACKEND(GetParam());
    m_inst = std::make_unique<Installation>();
    ErrPath = m_inst->log() + QStringLiteral("/DPX703.ERR");
    // Matches the "21/03/05" form that selection() puts in orderDate.
    Calendar = QStringLiteral("YY/MM/DD");
    m_db = std::make_unique<TestDatabase>(GetParam());
    m_db->applySchema(QStringLiteral("main"));
    // The store IDs are zero-padded: i = 3 gives "S03", and i = 13 gives "S13".
    for (int i = 1; i <= 13; ++i)
        m_db->insert(QStringLiteral("Store"),
                     {{"StoreID", QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0'))},
                      {"StoreName", QStringLiteral("門市%1").arg(i)},
                      {"ZoneNo", "A1"},
                      {"ListNo", i}});
    // M005 shares 鮮奶 with M001, M007 has a NULL type, and M008 has no orders at all.
    const QList<QVariantList> materials{
        {"M001", "鮮奶", "A", "瓶", 45.5},       {"M002", "吐司", "A", "條", 32},
        {"M003", "雞蛋", "B", "盒", 60},         {"M004", "奶油", "B", "塊", 85.25},
        {"M005", "鮮奶", "C", "瓶", 10},         {"M006", oddName(), "A", "包", 1000},
        {"M007", "無類別", QVariant(), "個", 1}, {"M008", "未配送", "D", "個", 5}};
    for (const QVariantList& m : materials)
        m_db->insert(
            QStringLiteral("MatList"),
            {{"MatNo", m[0]}, {"MatName", m[1]}, {"MatType", m[2]}, {"MatUnit", m[3]}, {"MatPrice", m[4]}});
    const QDate day(2021, 3, 5);
    // Several rows must not count: M002's +3 and −3 for S02 sum to 0, S03 orders 0, one row is for
    // the next day, and the rows numbered DPX1 and ORD are excluded. S05 falls outside a two-store
    // selection.
    const QList<QVariantList> orders{{"S01", day, "DPX", "M001", "鮮奶", 10},
                                     {"S01", day, "DPX", "M001", "鮮奶", 2},
                                     {"S02", day, "DPX", "M001", "鮮奶", 5},
                                     {"S02", day, "DPX", "M002", "吐司", 3},
                                     {"S02", day, "DPX", "M002", "吐司", -3},
                                     {"S01", day, "DPX", "M003", "雞蛋", 4.5},
                                     {"S03", day, "DPX", "M003", "雞蛋", 0},
                                     {"S01", day, "DPX", "M006", oddName(), 1},
                                     {"S01", day.addDays(1), "DPX", "M004", "奶油", 7},
                                     {"S01", day, "DPX1", "M003", "雞蛋", 100},
                                     {"S01", day, "ORD", "M002", "吐司", 50},
                                     {"S05", day, "DPX", "M003", "雞蛋", 8}};
    for (const QVariantList& o : orders)
        m_db->insert(QStringLiteral("MATORDER"), {{"StoreID", o[0]},
                                                  {"OrderDate", o[1]},
                                                  {"OrderNo", o[2]},
                                                  {"MatNo", o[3]},
                                                  {"MatName", o[4]},
                                                  {"Qty", o[5]}});
    // Opened only after the inserts, so the connection sees the finished data.
    m_db->openDBConn();
    m_conn = m_db->connect();
    // The counters let the tests check whether the report was laid out and shown, without any
    // window.
    m_preview.load = [this]() -> ReportPreview& {
        ++m_loads;
        return m_report;
    };
    m_preview.show = [this] { ++m_shows; };
    // A fixed clock keeps the page header's time the same from run to run.
    m_report.setClock([] { return QDateTime(QDate(2021, 3, 5), QTime(9, 30)); });
    m_report.Load();
}

void ReportFixture::TearDown()
{
    // Torn down in reverse order: the connection before its database, and the database before the
    // installation folder.
    m_conn.reset();
    m_db.reset();
    m_inst.reset();
}

QStringList ReportFixture::stores(int n)
{
    QStringList ids;
    for (int i = 1; i <= n; ++i)
        ids << QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0'));
    return ids;
}

Selection ReportFixture::selection(const QStringList& storeIds) const
{
    Selection s;
    s.orderDate = QStringLiteral("21/03/05");
    s.stores = storeIds;
    return s;
}

bool ReportFixture::printB(const Selection& selection)
{
    return fmDPX0509_PrintB(selection, m_notifier, m_preview, *m_conn);
}

bool ReportFixture::printC(const Selection& selection)
{
    return fmDPX703_PrintC(selection, m_notifier, m_preview, *m_conn);
}

QList<QStringList> ReportFixture::grid()
{
    QList<QStringList> rows;
    // Copies every row of fgList, including the columns a report leaves empty.
    for (int r = 0; r < m_report.fgList().rowCount(); ++r)
        rows << m_report.fgList().row(r);
    return rows;
}

QList<QStringList> ReportFixture::tableCells()
{
    QList<QStringList> rows;
    for (const PrintPage& page : doc().pages())
        for (const PrintRow& row : page.rows) {
            // Repeated headers and overlay rows are skipped, so only the body of each table is
            // collected.
            if (row.header || row.overlay)
                continue;
            QStringList cells;
            for (const PrintCell& cell : row.cells)
                cells << cell.text;
            rows << cells;
        }
    return rows;
}

QStringList ReportFixture::tableRows()
{
    QStringList rows;
    for (const QStringList& cells : tableCells())
        rows << cells.join(QLatin1Char('|'));
    return rows;
}
