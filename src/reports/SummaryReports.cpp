#include "reports/SummaryReports.h"

#include "app/ErrorLog.h"
#include "app/NumberText.h"
#include "app/globals.h"
#include "db/Connection.h"
#include "db/Literals.h"
#include "db/MatTypeLiterals.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "platform/Failure.h"
#include "reports/DeliveredQuantities.h"
#include "reports/ReportPreview.h"
#include "reports/SummaryTable.h"

#include <QColor>
#include <QHash>
#include <QSet>

namespace
{

const QColor Shade(255, 255, 0);
const QString TooManyStores = QStringLiteral("所選擇的分店過多，請重新選擇");
const QString TurnedLandscape = QStringLiteral("所選擇的分店過多，將自動改為橫印");
constexpr int MostStores = 12;
constexpr int MostPortraitStores = 7;
// Columns of a material line that are texts in the .xlsx copy: 料號, 物料品稱, 單位.
const QSet<int> TextColumns{0, 1, 3};

struct Material {
    QString no;
    QString name;
    QString unit;
    double price = 0;
};

/**
 * The status panel's flood while a report works through its materials, with the report's last
 * status message as caption so the flood does not hide it; cleared on every way out.
 */
class ProgressFlood
{
public:
    explicit ProgressFlood(Notifier& notifier) : m_notifier(notifier) {}
    ~ProgressFlood()
    {
        if (m_shown)
            m_notifier.progress(m_caption, 0);
    }
    ProgressFlood(const ProgressFlood&) = delete;
    ProgressFlood& operator=(const ProgressFlood&) = delete;

    /** DispElaMsg, remembered as the caption. */
    void message(const QString& text)
    {
        m_caption = text;
        m_notifier.dispElaMsg(text);
    }
    /** \a done of \a total; the panel is touched only when the percentage changes. */
    void show(double done, double total)
    {
        const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 100;
        if (m_shown && percent == m_percent)
            return;
        m_percent = percent;
        m_shown = true;
        m_notifier.progress(m_caption, percent);
    }

private:
    Notifier& m_notifier;
    QString m_caption;
    int m_percent = -1;
    bool m_shown = false;
};

QString programCode()
{
    return app::programName() + QStringLiteral("(A)");
}

/** The shift check of both summaries; false after telling the clerk. */
bool shiftChosen(const Selection& selection, Notifier& notifier)
{
    if (selection.shiftMode() && selection.shiftId.isEmpty()) {
        notifier.showMsg(QStringLiteral("請指定班別"));
        notifier.dispElaMsg(QStringLiteral("請指定班別"));
        return false;
    }
    return true;
}

QList<Material> readMaterials(DbConnection& connection, bool withPrice)
{
    QList<Material> materials;
    // The summaries print the texts as the clerk knows them, without a fixed-length column's padding.
    auto rs = connection.openRecordSet(SqlText);
    for (; !rs->eof(); rs->moveNext()) {
        Material m;
        m.no = rs->shownText(0);
        m.name = rs->shownText(1);
        m.unit = rs->shownText(2);
        if (withPrice)
            m.price = NumVal(rs->value(3));
        materials << m;
    }
    return materials;
}

/** The material's cells: number, name, total, unit, then each store's quantity in list order. */
QStringList materialCells(const Material& m, const QList<double>& quantities, double total, bool zeroAsEmpty)
{
    QStringList cells{m.no, m.name, NumText(total), m.unit};
    cells.reserve(4 + quantities.size() + 2);
    for (const double qty : quantities)
        cells << (qty == 0 && zeroAsEmpty ? QString() : NumText(qty));
    return cells;
}

// What both summaries need before laying out: stores to report on, and the loaded preview with
// its heading and program code. Null after the clerk was told why not.
ReportPreview* startSummary(const Selection& selection, Notifier& notifier, const SummaryPreview& preview,
                            const QString& header)
{
    if (selection.stores.isEmpty()) {
        notifier.dispElaMsg(QStringLiteral("請選擇分店"));
        return nullptr;
    }
    if (!preview.load)
        throw Failure(failure::ObjectRequired, QStringLiteral("報表預覽畫面未設定"));
    ReportPreview& report = preview.load();
    report.fvHeader = header;
    report.fvProgID = programCode();
    return &report;
}

} // namespace

SummaryPreview& summaryPreview()
{
    static SummaryPreview preview;
    return preview;
}

bool fmDPX0509_PrintB(const Selection& selection, Notifier& notifier, const SummaryPreview& preview,
                      DbConnection& connection)
{
    try {
        const QString date = DBDateSave(selection.orderDate);
        if (!shiftChosen(selection, notifier))
            return false;
        BusyScope busy(notifier);
        const QStringList& stores = selection.stores;
        ReportPreview* started = startSummary(selection, notifier, preview, QStringLiteral("分店配送統計表"));
        if (!started)
            return false;
        ReportPreview& report = *started;
        PrintCanvas& vsp = report.vsp();
        ProgressFlood flood(notifier);

        const int n = static_cast<int>(stores.size());
        if (n <= MostPortraitStores) {
            vsp.setOrientation(selection.landscape ? PrintCanvas::Orientation::Landscape
                                                   : PrintCanvas::Orientation::Portrait);
        } else if (n <= MostStores) {
            if (!selection.landscape)
                flood.message(TurnedLandscape);
            vsp.setOrientation(PrintCanvas::Orientation::Landscape);
        } else {
            notifier.dispElaMsg(TooManyStores);
            return false;
        }

        report.ResetPage(n + 6);
        report.fgList().setTextColumns(TextColumns);
        vsp.StartDocument();
        vsp.setTableSeparators(QStringLiteral("|;"));
        vsp.setTextAlign(PrintAlign::Left);
        vsp.setFontSize(12);

        // Texts from the database reach the table and the export grid as whole cells: a name or
        // shift holding a separator stays one cell.
        report.AddFGLine(QStringList{QStringLiteral("分店配送統計表")});
        report.fgList().markLastRow(ExportGrid::RowKind::Title);
        vsp.AddParagraph(QStringLiteral("訂貨日期：") + date);
        report.AddFGLine(QStringList{QStringLiteral("訂貨日期："), date});
        const QString storeList = stores.join(QLatin1Char(','));
        vsp.AddParagraph(QStringLiteral("分店：") + storeList);
        report.AddFGLine(QStringList{QStringLiteral("分店："), storeList});
        if (selection.shiftMode()) {
            vsp.AddParagraph(QStringLiteral("班別：") + selection.shiftName);
            report.AddFGLine(QStringList{QStringLiteral("班別："), selection.shiftName});
        }

        vsp.setCurrentY(vsp.currentY() + 200);
        vsp.setTextAlign(PrintAlign::Center);
        vsp.setFontSize(9);
        const bool withPrice = n == 1;
        const TableFormat format = TableFormat::parse(SummaryTable::format(n, 1070, withPrice));
        const TableRows title{SummaryTable::titleRow(stores, withPrice)};
        vsp.PrintTable(format, {}, title, QColor(), Shade);
        report.AddFGLine(title.front());
        report.fgList().markLastRow(ExportGrid::RowKind::ColumnTitles);

        const QString types = MatTypeLiterals::requoted(selection.matTypes);
        QString typeCondition;
        if (!types.isEmpty())
            typeCondition = (selection.notPrintMatType ? QStringLiteral(" Where MatType not in ( ")
                                                       : QStringLiteral(" Where MatType in ( ")) +
                            types + QStringLiteral(")");
        SqlText = QStringLiteral(" SELECT MatNo , MatName  ,MatUnit,MatPrice ") +
                  QStringLiteral(" From MatList ") + typeCondition + QStringLiteral(" Order by Matno");
        const QList<Material> materials = readMaterials(connection, true);
        if (materials.isEmpty()) {
            notifier.dispElaMsg(QStringLiteral("物料檔沒有資料"));
            return false;
        }

        DeliveredQuantities delivered(selection, date);
        delivered.load(connection);
        QList<double> quantities;
        double amount = 0;
        for (qsizetype i = 0; i < materials.size(); ++i) {
            const Material& m = materials.at(i);
            flood.show(static_cast<double>(i), static_cast<double>(materials.size()));
            double total = 0;
            if (!delivered.find(m.name, stores, quantities, total))
                continue;
            QStringList cells = materialCells(m, quantities, total, true);
            if (withPrice)
                cells << NumText(m.price) << NumText(m.price * total);
            amount += m.price * total;
            vsp.PrintTable(format, title, {cells}, Shade, QColor(), true);
            report.AddFGLine(cells);
            report.fgList().markLastRow(ExportGrid::RowKind::Figures);
        }
        flood.show(1, 1);

        vsp.setCurrentY(vsp.currentY() + 150);
        vsp.setTextAlign(PrintAlign::Left);
        vsp.setFontSize(12);
        const QString closing = QStringLiteral("總金額:") + SummaryTable::thousands(amount);
        vsp.AddParagraph(closing);
        report.AddFGLine(QStringList{closing});

        vsp.EndDocument();
        if (preview.show)
            preview.show();
        return true;
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX0509_cmdPrintB_Click"));
        return false;
    }
}

bool fmDPX703_PrintC(const Selection& selection, Notifier& notifier, const SummaryPreview& preview,
                     DbConnection& connection)
{
    try {
        const QString date = DBDateSave(selection.orderDate);
        if (!shiftChosen(selection, notifier))
            return false;
        BusyScope busy(notifier);
        const QStringList& stores = selection.stores;
        ReportPreview* started = startSummary(selection, notifier, preview, QStringLiteral("分店配送表-") + date);
        if (!started)
            return false;
        ReportPreview& report = *started;
        PrintCanvas& vsp = report.vsp();
        ProgressFlood flood(notifier);

        const int n = static_cast<int>(stores.size());
        vsp.setOrientation(selection.landscape ? PrintCanvas::Orientation::Landscape
                                               : PrintCanvas::Orientation::Portrait);
        if (n > MostStores) {
            notifier.dispElaMsg(TooManyStores);
            return false;
        }
        if (n > MostPortraitStores && !selection.landscape) {
            notifier.messageBox(TurnedLandscape, UiServices::Icon::None, UiServices::OkOnly);
            vsp.setOrientation(PrintCanvas::Orientation::Landscape);
        }

        report.ResetPage(n + 4);
        report.fgList().setTextColumns(TextColumns);
        vsp.StartDocument();
        vsp.setTableSeparators(QStringLiteral("|;"));
        vsp.setTextAlign(PrintAlign::Left);
        vsp.setFontSize(12);
        if (selection.shiftMode()) {
            vsp.AddParagraph(QStringLiteral("班別：") + selection.shiftName);
            report.AddFGLine(QStringList{QStringLiteral("班別："), selection.shiftName});
        }

        vsp.setTextAlign(PrintAlign::Center);
        vsp.setFontSize(9);
        const TableFormat format = TableFormat::parse(SummaryTable::format(n, 1050, false));
        const TableRows title{SummaryTable::titleRow(stores, false)};

        const QString types = MatTypeLiterals::requoted(selection.matTypes);
        SqlText = QStringLiteral(" SELECT Distinct MatType ") + QStringLiteral(" From MatList ");
        if (!types.isEmpty())
            SqlText += QStringLiteral(" where mattype in (") + types + QStringLiteral(")");
        SqlText += QStringLiteral(" Order by MatType ");
        QStringList matTypes;
        {
            auto rs = connection.openRecordSet(SqlText);
            for (; !rs->eof(); rs->moveNext())
                matTypes << rs->text(0);
        }

        DeliveredQuantities delivered(selection, date);
        delivered.load(connection);
        QList<double> quantities;
        for (qsizetype t = 0; t < matTypes.size(); ++t) {
            const QString& type = matTypes.at(t);
            flood.show(static_cast<double>(t), static_cast<double>(matTypes.size()));
            if (t > 0)
                vsp.BreakPage();
            vsp.AddParagraph(QStringLiteral("類別: ") + type + QStringLiteral("  訂貨日期：") + date);
            vsp.setCurrentY(vsp.currentY() + 100);
            vsp.PrintTable(format, {}, title, QColor(), Shade);

            SqlText = QStringLiteral(" SELECT MatNo , MatName  ,MatUnit ") +
                      QStringLiteral(" From MatList ") + QStringLiteral(" Where MatType = ") + QuotStr(type) +
                      QStringLiteral(" Order by Matno");
            const QList<Material> materials = readMaterials(connection, false);
            if (materials.isEmpty()) {
                flood.message(QStringLiteral("物料檔沒有此類別資料"));
                continue;
            }
            for (qsizetype i = 0; i < materials.size(); ++i) {
                const Material& m = materials.at(i);
                flood.show(t + static_cast<double>(i) / materials.size(),
                           static_cast<double>(matTypes.size()));
                double total = 0;
                if (!delivered.find(m.name, stores, quantities, total))
                    continue;
                const QStringList cells = materialCells(m, quantities, total, false);
                vsp.PrintTable(format, title, {cells}, Shade, QColor(), true);
                report.AddFGLine(cells);
                report.fgList().markLastRow(ExportGrid::RowKind::Figures);
            }
        }
        flood.show(1, 1);

        vsp.EndDocument();
        if (preview.show)
            preview.show();
        return true;
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX703_cmdPrintC_Click"));
        return false;
    }
}

void fmDPX0509_cmdPrintB_Click(const Selection& selection, Notifier& notifier)
{
    try {
        fmDPX0509_PrintB(selection, notifier, summaryPreview(), DBConn());
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX0509_cmdPrintB_Click"));
    }
}

void fmDPX703_cmdPrintC_Click(const Selection& selection, Notifier& notifier)
{
    try {
        fmDPX703_PrintC(selection, notifier, summaryPreview(), DBConn());
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX703_cmdPrintC_Click"));
    }
}
