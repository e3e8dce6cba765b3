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

/**
 * A summary on its way to the preview: the loaded preview with its heading and program code, the
 * date and stores it reports on and the progress flood. Both summaries lay their document out
 * through it, so that the lines shared by the canvas and the export grid are added alike.
 */
struct SummaryRun {
    SummaryRun(ReportPreview& report, Notifier& notifier, const Selection& selection, const QString& date)
        : report(report), vsp(report.vsp()), flood(notifier), selection(selection), stores(selection.stores),
          date(date)
    {
    }

    /** Starts the document; the export grid gets a column per store and \a extraColumns more. */
    void startDocument(int extraColumns)
    {
        report.ResetPage(storeCount() + extraColumns);
        report.fgList().setTextColumns(TextColumns);
        vsp.StartDocument();
        vsp.setTableSeparators(QStringLiteral("|;"));
        vsp.setTextAlign(PrintAlign::Left);
        vsp.setFontSize(12);
    }

    /**
     * \a label and \a value as a paragraph and as a grid line of two cells. Texts from the
     * database reach the export grid as whole cells: a name or shift holding a separator stays
     * one cell.
     */
    void addLine(const QString& label, const QString& value)
    {
        vsp.AddParagraph(label + value);
        addExportLine(label, value);
    }

    /** \a label and \a value as a grid line only: what the pages say elsewhere, a copy must say too. */
    void addExportLine(const QString& label, const QString& value,
                       ExportGrid::RowKind kind = ExportGrid::RowKind::Line)
    {
        report.AddFGLine(QStringList{label, value});
        report.fgList().markLastRow(kind);
    }

    /** The report's title, as its pages carry it, heads the grid. */
    void addTitle()
    {
        report.AddFGLine(QStringList{report.fvHeader});
        report.fgList().markLastRow(ExportGrid::RowKind::Title);
    }

    /** The table's column titles as a grid line. */
    void addColumnTitles()
    {
        report.AddFGLine(title.front());
        report.fgList().markLastRow(ExportGrid::RowKind::ColumnTitles);
    }

    /** The shift line of shift mode. */
    void addShift()
    {
        if (selection.shiftMode())
            addLine(QStringLiteral("班別："), selection.shiftName);
    }

    /** The material table's format and title row, columns \a columnWidth wide, set in 9 points. */
    void startTable(int columnWidth, bool withPrice)
    {
        vsp.setTextAlign(PrintAlign::Center);
        vsp.setFontSize(9);
        format = TableFormat::parse(SummaryTable::format(storeCount(), columnWidth, withPrice));
        title = TableRows{SummaryTable::titleRow(stores, withPrice)};
    }

    /** A material line of figures, in the table and in the grid. */
    void addFigures(const QStringList& cells)
    {
        vsp.PrintTable(format, title, {cells}, Shade, QColor(), true);
        report.AddFGLine(cells);
        report.fgList().markLastRow(ExportGrid::RowKind::Figures);
    }

    int storeCount() const { return static_cast<int>(stores.size()); }

    ReportPreview& report;
    PrintCanvas& vsp;
    ProgressFlood flood;
    const Selection& selection;
    const QStringList& stores;
    const QString date;
    TableFormat format;
    TableRows title;
};

/** A summary's own layout on \a run; false when a check stopped it, its message given. */
using SummaryLayout = std::function<bool(SummaryRun& run)>;

/**
 * What both summaries do around their layout: the shift and store checks, the window held busy,
 * the preview loaded with the heading \a header gives for the date, and the preview shown when
 * \a layOut finished. Failures are logged as \a logName.
 */
bool runSummary(const QString& logName, const Selection& selection, Notifier& notifier,
                const SummaryPreview& preview, const std::function<QString(const QString& date)>& header,
                const SummaryLayout& layOut)
{
    try {
        const QString date = DBDateSave(selection.orderDate);
        if (!shiftChosen(selection, notifier))
            return false;
        BusyScope busy(notifier);
        if (selection.stores.isEmpty()) {
            notifier.dispElaMsg(QStringLiteral("請選擇分店"));
            return false;
        }
        if (!preview.load)
            throw Failure(failure::ObjectRequired, QStringLiteral("報表預覽畫面未設定"));
        ReportPreview& report = preview.load();
        report.fvHeader = header(date);
        report.fvProgID = programCode();
        SummaryRun run(report, notifier, selection, date);
        if (!layOut(run))
            return false;
        run.flood.show(1, 1);

        run.vsp.EndDocument();
        if (preview.show)
            preview.show();
        return true;
    } catch (...) {
        ErrLog(logName);
        return false;
    }
}

bool layOutStoreSummary(SummaryRun& run, Notifier& notifier, DbConnection& connection)
{
    const Selection& selection = run.selection;
    const int n = run.storeCount();
    if (n <= MostPortraitStores) {
        run.vsp.setOrientation(selection.landscape ? PrintCanvas::Orientation::Landscape
                                                   : PrintCanvas::Orientation::Portrait);
    } else if (n <= MostStores) {
        if (!selection.landscape)
            run.flood.message(TurnedLandscape);
        run.vsp.setOrientation(PrintCanvas::Orientation::Landscape);
    } else {
        notifier.dispElaMsg(TooManyStores);
        return false;
    }

    run.startDocument(6);
    run.addTitle();
    run.addLine(QStringLiteral("訂貨日期："), run.date);
    run.addLine(QStringLiteral("分店："), run.stores.join(QLatin1Char(',')));
    run.addShift();

    run.vsp.setCurrentY(run.vsp.currentY() + 200);
    const bool withPrice = n == 1;
    run.startTable(1070, withPrice);
    run.vsp.PrintTable(run.format, {}, run.title, QColor(), Shade);
    run.addColumnTitles();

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

    DeliveredQuantities delivered(selection, run.date);
    delivered.load(connection);
    QList<double> quantities;
    double amount = 0;
    for (qsizetype i = 0; i < materials.size(); ++i) {
        const Material& m = materials.at(i);
        run.flood.show(static_cast<double>(i), static_cast<double>(materials.size()));
        double total = 0;
        if (!delivered.find(m.name, run.stores, quantities, total))
            continue;
        QStringList cells = materialCells(m, quantities, total, true);
        if (withPrice)
            cells << NumText(m.price) << NumText(m.price * total);
        amount += m.price * total;
        run.addFigures(cells);
    }

    run.vsp.setCurrentY(run.vsp.currentY() + 150);
    run.vsp.setTextAlign(PrintAlign::Left);
    run.vsp.setFontSize(12);
    const QString closing = QStringLiteral("總金額:") + SummaryTable::thousands(amount);
    run.vsp.AddParagraph(closing);
    run.report.AddFGLine(QStringList{closing});
    return true;
}

bool layOutCategorySummary(SummaryRun& run, Notifier& notifier, DbConnection& connection)
{
    const Selection& selection = run.selection;
    const int n = run.storeCount();
    run.vsp.setOrientation(selection.landscape ? PrintCanvas::Orientation::Landscape
                                               : PrintCanvas::Orientation::Portrait);
    if (n > MostStores) {
        notifier.dispElaMsg(TooManyStores);
        return false;
    }
    if (n > MostPortraitStores && !selection.landscape) {
        notifier.messageBox(TurnedLandscape, UiServices::Icon::None, UiServices::OkOnly);
        run.vsp.setOrientation(PrintCanvas::Orientation::Landscape);
    }

    run.startDocument(4);
    // The pages show the date in each type's heading and no store line; a copy read on its own
    // needs them as the store summary's copy has them.
    run.addTitle();
    run.addExportLine(QStringLiteral("訂貨日期："), run.date);
    run.addExportLine(QStringLiteral("分店："), run.stores.join(QLatin1Char(',')));
    run.addShift();
    run.startTable(1050, false);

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

    DeliveredQuantities delivered(selection, run.date);
    delivered.load(connection);
    QList<double> quantities;
    for (qsizetype t = 0; t < matTypes.size(); ++t) {
        const QString& type = matTypes.at(t);
        run.flood.show(static_cast<double>(t), static_cast<double>(matTypes.size()));
        if (t > 0)
            run.vsp.BreakPage();
        run.vsp.AddParagraph(QStringLiteral("類別: ") + type + QStringLiteral("  訂貨日期：") + run.date);
        run.vsp.setCurrentY(run.vsp.currentY() + 100);
        run.vsp.PrintTable(run.format, {}, run.title, QColor(), Shade);
        // Every type's table has the same columns: the copy names them once, above the first.
        if (t == 0)
            run.addColumnTitles();
        run.addExportLine(QStringLiteral("類別："), type, ExportGrid::RowKind::Title);

        SqlText = QStringLiteral(" SELECT MatNo , MatName  ,MatUnit ") + QStringLiteral(" From MatList ") +
                  QStringLiteral(" Where MatType = ") + QuotStr(type) + QStringLiteral(" Order by Matno");
        const QList<Material> materials = readMaterials(connection, false);
        if (materials.isEmpty()) {
            run.flood.message(QStringLiteral("物料檔沒有此類別資料"));
            continue;
        }
        for (qsizetype i = 0; i < materials.size(); ++i) {
            const Material& m = materials.at(i);
            run.flood.show(t + static_cast<double>(i) / materials.size(),
                           static_cast<double>(matTypes.size()));
            double total = 0;
            if (!delivered.find(m.name, run.stores, quantities, total))
                continue;
            run.addFigures(materialCells(m, quantities, total, false));
        }
    }
    return true;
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
    return runSummary(
        QStringLiteral("fmDPX0509_cmdPrintB_Click"), selection, notifier, preview,
        [](const QString&) { return QStringLiteral("分店配送統計表"); },
        [&](SummaryRun& run) { return layOutStoreSummary(run, notifier, connection); });
}

bool fmDPX703_PrintC(const Selection& selection, Notifier& notifier, const SummaryPreview& preview,
                     DbConnection& connection)
{
    return runSummary(
        QStringLiteral("fmDPX703_cmdPrintC_Click"), selection, notifier, preview,
        [](const QString& date) { return QStringLiteral("分店配送表-") + date; },
        [&](SummaryRun& run) { return layOutCategorySummary(run, notifier, connection); });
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
