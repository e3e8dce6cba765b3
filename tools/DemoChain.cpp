/*
 * Builds a demo chain's data and writes it through a DbConnection. The constructor seeds m_random
 * from Scale and creates the material list at once. fillMain then inserts stores, materials,
 * shifts, head-office stock counts and parameters in one transaction, then order lines in one
 * transaction per day, drawing quantities from the same generator. Rows are sent as multi-row
 * INSERTs through the local Batch class, with values already rendered as SQL literals by QuotStr,
 * NumText, day and stamp. fillMenu adds two users and the rights of their groups for a given
 * application id.
 */
#include "DemoChain.h"

#include "app/NumberText.h"
#include "db/Literals.h"
#include "platform/DbConnection.h"

#include <QDateTime>
#include <array>

namespace
{
// One material category. The code prefixes material numbers, items are cycled through as base
// names, a unit is picked at random, and prices fall between minPrice and maxPrice.
struct TypeInfo {
    const char* code;
    const char* name;
    QStringList items;
    QStringList units;
    double minPrice;
    double maxPrice;
    bool byWeight;
};

// The list is built once on first call, and its order decides the category of material i, which is
// i modulo its size.
const QList<TypeInfo>& types()
{
    static const QList<TypeInfo> list{
        {"A",
         "乳品",
         {"鮮奶", "低脂鮮奶", "優格", "優酪乳", "豆漿", "米漿", "起司片", "奶油"},
         {"瓶", "盒"},
         25,
         120,
         false},
        {"B",
         "麵包",
         {"白吐司", "全麥吐司", "菠蘿麵包", "紅豆麵包", "奶酥麵包", "法國麵包", "肉鬆麵包", "可頌"},
         {"條", "個", "包"},
         18,
         75,
         false},
        {"C",
         "蔬果",
         {"高麗菜", "青江菜", "空心菜", "番茄", "洋蔥", "紅蘿蔔", "香蕉", "蘋果", "芭樂"},
         {"公斤", "把", "顆"},
         15,
         90,
         true},
        {"D",
         "肉品",
         {"豬里肌", "梅花肉", "雞胸肉", "雞腿排", "牛肉片", "絞肉"},
         {"公斤", "盒"},
         90,
         420,
         true},
        {"E", "冷凍", {"水餃", "湯圓", "蔥油餅", "冷凍玉米", "魚丸", "貢丸"}, {"包"}, 45, 160, false},
        {"F",
         "乾貨",
         {"白米", "麵條", "米粉", "醬油", "沙拉油", "砂糖", "Lay's洋芋片"},
         {"包", "罐"},
         20,
         260,
         false},
        {"G", "飲料", {"礦泉水", "綠茶", "紅茶", "奶茶", "柳橙汁", "咖啡"}, {"瓶", "箱"}, 10, 320, false},
        {"H", "包材", {"塑膠袋", "紙盒", "保鮮膜", "免洗筷", "吸管"}, {"包", "捲"}, 30, 150, false},
    };
    return list;
}

// Suffixes for the second and later passes over a category's items; the empty first entry leaves
// first-pass names plain.
const QStringList& variants()
{
    static const QStringList list{"",       "(小)",  "(大)", "(家庭號)", "(特選)",
                                  "(有機)", " 500g", " 1kg", "(業務用)", "(低糖)"};
    return list;
}

// A zone's code goes into Store.ZoneNo, and its names are handed out to stores in turn.
struct Zone {
    const char* code;
    QStringList stores;
};

const QList<Zone>& zones()
{
    static const QList<Zone> list{
        {"北區",
         {"台北忠孝店", "台北民生店", "板橋文化店", "新莊中正店", "桃園中山店", "中壢新生店", "基隆仁愛店",
          "新竹光復店"}},
        {"中區", {"台中公益店", "台中逢甲店", "彰化中華店", "員林大同店", "豐原中正店", "南投三民店"}},
        {"南區", {"台南成大店", "台南永康店", "高雄巨蛋店", "高雄鳳山店", "屏東民族店", "嘉義文化店"}},
    };
    return list;
}

// Both helpers return quoted SQL literals with a zero-padded date, and stamp adds the time.
QString day(const QDate& d)
{
    return QuotStr(d.toString(QStringLiteral("yyyy/MM/dd")));
}

QString stamp(const QDateTime& t)
{
    return QuotStr(t.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
}

/** Multi-row INSERTs of one table, sent in batches inside the caller's transaction. */
class Batch
{
public:
    // Keeps a reference to the connection, so the connection must outlive the batch.
    Batch(DbConnection& connection, const QString& head) : m_connection(connection), m_head(head) {}
    // Destruction sends any rows still held, so closing a batch's scope writes its tail.
    ~Batch() { flush(); }
    void add(const QStringList& values)
    {
        // Each row becomes "(v1, v2, …)", so values must already be SQL literals.
        m_rows << QLatin1Char('(') + values.join(QStringLiteral(", ")) + QLatin1Char(')');
        ++m_count;
        // Every 250 rows are sent as one statement; m_count keeps counting across flushes.
        if (m_rows.size() >= 250)
            flush();
    }
    void flush()
    {
        if (m_rows.isEmpty())
            return;
        m_connection.execute(m_head + QStringLiteral(" VALUES ") + m_rows.join(QStringLiteral(", ")));
        m_rows.clear();
    }
    long count() const { return m_count; }

private:
    DbConnection& m_connection;
    QString m_head;
    QStringList m_rows;
    long m_count = 0;
};
} // namespace

// makeMaterials draws units, prices and safety levels from m_random before any fill call uses it.
DemoChain::DemoChain(const Scale& scale) : m_scale(scale), m_random(scale.seed)
{
    makeMaterials();
}

QString DemoChain::chainName()
{
    return QStringLiteral("好鮮生活超市");
}

void DemoChain::makeMaterials()
{
    const auto& all = types();
    QHash<QString, int> perType;
    // Material i takes category i % 8, round = i / 8 picks the item, and each full pass over the
    // items moves to the next suffix. For a category of 8 items, i = 512 is round 64, item 0 again
    // with the first real suffix; beyond the suffix list a "#n" suffix is used.
    for (int i = 0; i < m_scale.materials; ++i) {
        const TypeInfo& t = all.at(i % all.size());
        const int round = i / all.size();
        const QString base = t.items.at(round % t.items.size());
        const int variant = round / t.items.size();
        QString name = base + (variant < variants().size() ? variants().at(variant)
                                                           : QStringLiteral("#%1").arg(variant));
        Material m;
        m.type = QString::fromLatin1(t.code);
        // Numbers count per category from 1, padded to four digits, so the first category-A
        // material is A0001.
        m.no = m.type + QString::number(++perType[m.type]).rightJustified(4, QLatin1Char('0'));
        m.name = name;
        m.unit = t.units.at(m_random.bounded(t.units.size()));
        // Picks a price uniformly in the range and rounds it to the nearest 0.5; for example, 37.3
        // doubles to 74.6, rounds to 75 and halves to 37.5.
        m.price = std::round((t.minPrice + m_random.generateDouble() * (t.maxPrice - t.minPrice)) * 2) / 2;
        // About 7 in 10 materials get a safety level from 10 to 199; the rest get 0, which is
        // later written as a NULL Remark.
        m.safety = m_random.bounded(10) < 7 ? 10 + m_random.bounded(190) : 0;
        m_materials.append(m);
    }
}

QStringList DemoChain::storeIds() const
{
    QStringList ids;
    for (int i = 1; i <= m_scale.stores; ++i)
        ids << QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0'));
    return ids;
}

void DemoChain::fillMain(DbConnection& connection, const std::function<void(const QString&)>& progress)
{
    // All reference data goes in one transaction; any exception rolls it back and is thrown on.
    connection.beginTrans();
    try {
        // Stores, spread over the zones in turn; one closed store in the hidden zone "XXX".
        {
            Batch stores(connection,
                         QStringLiteral(
                             "INSERT INTO Store (StoreID, CompNo, StoreName, ZoneNo, ListNo, Tel, Address)"));
            const QStringList ids = storeIds();
            QHash<int, int> listNo;
            for (int i = 0; i < ids.size(); ++i) {
                // Store i goes to zone i % 3, and n is its place within that zone. Once a zone's
                // names run out, a name loses its last character and gains a round number: with 8
                // names, n = 8 reuses the first name with 2.
                const int z = i % zones().size();
                const Zone& zone = zones().at(z);
                const int n = listNo[z]++;
                const QString name = n < zone.stores.size()
                                         ? zone.stores.at(n)
                                         : zone.stores.at(n % zone.stores.size()).chopped(1) +
                                               QStringLiteral("%1店").arg(n / zone.stores.size() + 1);
                stores.add({QuotStr(ids.at(i)),
                            QuotStr(QStringLiteral("C%1").arg(i + 1, 3, 10, QLatin1Char('0'))), QuotStr(name),
                            QuotStr(QString::fromUtf8(zone.code)), QString::number((n + 1) * 10),
                            QuotStr(QStringLiteral("0%1-%2").arg(2 + z).arg(23456700 + i)),
                            QuotStr(name.left(2) + QStringLiteral("市中正路%1號").arg(10 + i))});
            }
            // The closed store is added after the others, in zone XXX with an empty phone and
            // address, and the progress count below includes it.
            stores.add({QuotStr(QStringLiteral("S999")), QuotStr(QStringLiteral("C999")),
                        QuotStr(QStringLiteral("測試門市(停用)")), QuotStr(QStringLiteral("XXX")),
                        QStringLiteral("999"), QuotStr(QString()), QuotStr(QString())});
            progress(QStringLiteral("門市: %1").arg(stores.count()));
        }
        {
            Batch materials(
                connection,
                QStringLiteral("INSERT INTO MatList (MatNo, MatName, MatType, MatUnit, MatPrice, Remark)"));
            // Remark carries the safety level as quoted text, or NULL when it is 0.
            for (const Material& m : m_materials)
                materials.add({QuotStr(m.no), QuotStr(m.name), QuotStr(m.type), QuotStr(m.unit),
                               NumText(m.price),
                               m.safety ? QuotStr(QString::number(m.safety)) : QStringLiteral("NULL")});
            progress(QStringLiteral("物料: %1").arg(materials.count()));
        }
        {
            Batch shifts(connection, QStringLiteral("INSERT INTO shift (shiftid, shiftname)"));
            shifts.add({QStringLiteral("'1'"), QuotStr(QStringLiteral("早班"))});
            shifts.add({QStringLiteral("'2'"), QuotStr(QStringLiteral("午班"))});
            shifts.add({QStringLiteral("'3'"), QuotStr(QStringLiteral("晚班"))});
        }
        {
            // Head office counts its stock every few days.
            Batch counts(connection,
                         QStringLiteral("INSERT INTO matrpt (storeid, matname, SCDate, SCQty, MatNo)"));
            // Each material is counted three times, at 9, 5 and 1 days before lastDay, under store
            // 'DPX'. Quantities fall below three times the safety level, or below 300 when there
            // is none.
            for (int back : {9, 5, 1})
                for (const Material& m : m_materials)
                    counts.add({QStringLiteral("'DPX'"), QuotStr(m.name), day(m_scale.lastDay.addDays(-back)),
                                QString::number(m_random.bounded(m.safety ? m.safety * 3 : 300)),
                                QuotStr(m.no)});
            progress(QStringLiteral("總部盤點: %1").arg(counts.count()));
        }
        {
            Batch params(connection, QStringLiteral("INSERT INTO xxPARAM (ParamID, ParamValue, FileDate)"));
            // FileDate is the current time, so these rows differ from run to run.
            const QString now = stamp(QDateTime::currentDateTime());
            const QList<QPair<QString, QString>> values{
                {QStringLiteral("LogoFile"), QStringLiteral("LOGO.PNG")},
                {QStringLiteral("CustApp"), QString()},
                {QStringLiteral("ShiftMatRpt"),
                 m_scale.shiftMode ? QStringLiteral("Y") : QStringLiteral("N")},
                {QStringLiteral("DPX703_HeadM1"), chainName() + QStringLiteral(" 總部配送單")},
                {QStringLiteral("DPX703_M1Foot"), QStringLiteral("收貨人簽章: ____________")},
                {QStringLiteral("RPTFooter703L"), QStringLiteral("請當場核對數量, 如有短缺請於當日回報總部")},
                // The HQM note's company title line (the store code follows it) and customer name.
                {QStringLiteral("DPX703_HQMTitle"), chainName() + QStringLiteral("股份有限公司 分店:")},
                {QStringLiteral("DPX703_HQMCustName"), QStringLiteral("好鮮直營門市")},
            };
            for (const auto& [id, value] : values)
                params.add({QuotStr(id), QuotStr(value), now});
        }
        connection.commitTrans();
    } catch (...) {
        connection.rollbackTrans();
        throw;
    }

    // Orders, one transaction per day so a large run shows its progress.
    const QStringList ids = storeIds();
    const QStringList remarks{QStringLiteral("請早上送達"), QStringLiteral("缺貨可用同類替代"),
                              QStringLiteral("週末活動加量")};
    // With days = 3, the loop covers lastDay − 2 through lastDay.
    const QDate first = m_scale.lastDay.addDays(1 - m_scale.days);
    // Each store orders at least perStore lines plus up to half that again, capped at the material
    // count; perStore is a fifth of the materials but never under 3.
    const int perStore = qMax(3, m_materials.size() / 5);
    long total = 0;
    for (QDate d = first; d <= m_scale.lastDay; d = d.addDays(1)) {
        connection.beginTrans();
        try {
            Batch orders(
                connection,
                QStringLiteral("INSERT INTO MATORDER (StoreID, OrderDate, OrderNo, MatNo, MatName, Qty, "
                               "MatPrice, Remark, FileDate, UpdDate)"));
            const int daysBack = static_cast<int>(d.daysTo(m_scale.lastDay));
            for (int s = 0; s < ids.size(); ++s) {
                // The shift is 1 or 2. In shift mode both order numbers carry it; otherwise the
                // store's number is "A" plus the date and the head office's is plain "DPX", the
                // prefix the tests' saved() looks for.
                const QString shift = QString::number(1 + m_random.bounded(2));
                const QString storeOrderNo =
                    m_scale.shiftMode ? shift : QStringLiteral("A") + d.toString(QStringLiteral("yyMMdd"));
                const QString hqOrderNo = QStringLiteral("DPX") + (m_scale.shiftMode ? shift : QString());
                // Head office has handled the older days, part of yesterday's, none of today's.
                const bool saved = daysBack >= 2 || (daysBack == 1 && s % 2 == 0);
                // Orders are placed the day before, between 9:00 and 16:59, and handled that day
                // at 17:30.
                const QDateTime ordered(d.addDays(-1), QTime(9 + m_random.bounded(8), m_random.bounded(60)));
                const QDateTime handled(d.addDays(-1), QTime(17, 30));
                const bool dense = m_scale.denseLastDay && d == m_scale.lastDay;
                // In dense mode the last day lists every material once, in order; otherwise each
                // store walks the list from a random start in steps of 7.
                const int start = dense ? 0 : m_random.bounded(qMax(1, m_materials.size()));
                const int count = dense ? static_cast<int>(m_materials.size())
                                        : qMin(static_cast<int>(m_materials.size()),
                                               perStore + m_random.bounded(perStore / 2 + 1));
                for (int k = 0; k < count; ++k) {
                    const Material& m = dense ? m_materials.at(k) : m_materials.at((start + k * 7) % m_materials.size());
                    // Quantities run from 1 to 30, with a half added in about half the cases for
                    // kilogram units; 1 line in 50 is negated.
                    double qty = 1 + m_random.bounded(30);
                    if (m.unit == QLatin1String("公斤"))
                        qty += m_random.bounded(2) * 0.5;
                    if (m_random.bounded(50) == 0)
                        qty = -qty; // a return
                    const QString remark =
                        m_random.bounded(20) == 0 ? remarks.at(m_random.bounded(remarks.size())) : QString();
                    orders.add({QuotStr(ids.at(s)), day(d), QuotStr(storeOrderNo), QuotStr(m.no),
                                QuotStr(m.name), NumText(qty), NumText(m.price), QuotStr(remark),
                                stamp(ordered), QStringLiteral("NULL")});
                    if (saved) {
                        // The head-office line sends the same quantity, except that 1 in 10 sends
                        // 2 fewer, never below 0. It carries an empty remark and an UpdDate, where
                        // store lines have NULL.
                        const double sent = m_random.bounded(10) == 0 ? std::max(0.0, qty - 2) : qty;
                        orders.add({QuotStr(ids.at(s)), day(d), QuotStr(hqOrderNo), QuotStr(m.no),
                                    QuotStr(m.name), NumText(sent), NumText(m.price), QStringLiteral("''"),
                                    stamp(handled), stamp(handled)});
                    }
                }
            }
            // Flushing here sends the last rows inside this day's transaction, before commitTrans;
            // the destructor would only run after the commit.
            orders.flush();
            total += orders.count();
            connection.commitTrans();
        } catch (...) {
            connection.rollbackTrans();
            throw;
        }
        // Progress is reported on the first of each month and on the last day, with the running
        // row total.
        if (d.day() == 1 || d == m_scale.lastDay)
            progress(
                QStringLiteral("訂單至 %1: %2 筆").arg(d.toString(QStringLiteral("yyyy/MM/dd"))).arg(total));
    }
}

void DemoChain::fillMenu(DbConnection& connection, const QString& apid)
{
    // The HQ group gets every flag for DPX703, while the STORE group gets only QFlag.
    connection.execute(QStringLiteral("INSERT INTO ID_User (UserID, UserName, UserPWD, GrpID) VALUES "
                                      "('demo', '示範使用者', 'demo', 'HQ')"));
    connection.execute(QStringLiteral("INSERT INTO ID_User (UserID, UserName, UserPWD, GrpID) VALUES "
                                      "('clerk', '門市人員', 'clerk', 'STORE')"));
    connection.execute(
        QStringLiteral("INSERT INTO ID_Right (GrpID, APID, ProgID, RFlag, AFlag, QFlag, UFlag, DFlag, PFlag) "
                       "VALUES ('HQ', %1, 'DPX703', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y')")
            .arg(QuotStr(apid)));
    connection.execute(
        QStringLiteral("INSERT INTO ID_Right (GrpID, APID, ProgID, RFlag, AFlag, QFlag, UFlag, DFlag, PFlag) "
                       "VALUES ('STORE', %1, 'DPX703', 'N', 'N', 'Y', 'N', 'N', 'N')")
            .arg(QuotStr(apid)));
}
