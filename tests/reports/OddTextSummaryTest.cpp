#include "ReportFixture.h"

#include "reports/ReportExport.h"
#include "support/OddTexts.h"
#include "support/WorkbookReaders.h"

#include <QDate>
#include <QProcess>
#include <QStandardPaths>

namespace
{

const QString OddUnit = QStringLiteral("包;盒|袋");

class OddTextSummary : public ReportFixture
{
protected:
    /** A material of type X per odd text, delivered to S01; its expected summary line (one store). */
    QList<QStringList> addOddMaterials()
    {
        QList<QStringList> lines;
        const QList<OddText> texts = oddTexts();
        for (int i = 0; i < texts.size(); ++i) {
            const QString no = QStringLiteral("X%1").arg(i);
            m_db->insert(QStringLiteral("MatList"), {{"MatNo", no},
                                                     {"MatName", texts[i].text},
                                                     {"MatType", "X"},
                                                     {"MatUnit", OddUnit},
                                                     {"MatPrice", 2}});
            m_db->insert(QStringLiteral("MATORDER"), {{"StoreID", "S01"},
                                                      {"OrderDate", QDate(2021, 3, 5)},
                                                      {"OrderNo", "DPX"},
                                                      {"MatNo", no},
                                                      {"MatName", texts[i].text},
                                                      {"Qty", i + 1}});
            const QString qty = QString::number(i + 1);
            lines << QStringList{
                no, texts[i].text, qty, OddUnit, qty, QStringLiteral("2"), QString::number(2 * (i + 1))};
        }
        return lines;
    }
};

// Names and units holding the canvas's separators, quotes, line breaks, long texts and characters
// beyond Big5: each stays one whole cell on the page, in the export grid, the CSV file and the
// workbook, and no cell of the line is pushed out (the 總價 cell of a one-store summary included).
TEST_P(OddTextSummary, EveryTextIsOneWholeCellInTheLayoutTheGridAndBothExports)
{
    const QList<QStringList> lines = addOddMaterials();
    Selection s = selection({"S01"});
    s.matTypes = QStringLiteral("'X'");
    ASSERT_TRUE(printB(s));
    EXPECT_EQ(tableCells().mid(1), lines);
    ASSERT_EQ(grid().size(), 4 + lines.size() + 1);
    EXPECT_EQ(grid().mid(4, lines.size()), lines);
    EXPECT_EQ(grid().last().first(), QStringLiteral("總金額:56")); // 2 × (1 + 2 + ... + 7)

    ReportExport::written(QString());
    const QString csv = m_inst->root() + QStringLiteral("/odd.csv");
    const QString xls = m_inst->root() + QStringLiteral("/odd.xls");
    m_ui->saveAnswers << csv << xls;
    ASSERT_EQ(ReportExport::cmdSaveDoc(m_report), csv);
    ASSERT_EQ(ReportExport::cmdSaveXLS(m_report, {}), xls);
    ReportExport::written(QString());
    QString error;
    const auto csvRows = readCsv(csv, &error);
    ASSERT_TRUE(csvRows) << error.toStdString();
    EXPECT_EQ(csvRows->mid(4, lines.size()), lines);
    const QJsonDocument book = readWorkbook(xls, &error);
    ASSERT_FALSE(book.isNull()) << error.toStdString();
    EXPECT_EQ(sheetTexts(sheetNamed(book, QStringLiteral("REPORT"))).mid(1 + 4, lines.size()), lines);

    // The category summary: every line its n + 4 cells, the store's quantity last.
    ASSERT_TRUE(printC(s));
    QList<QStringList> category;
    for (const QStringList& line : lines)
        category << line.mid(0, 5);
    EXPECT_EQ(tableCells().mid(1), category);
    // Under the title, date, stores, column titles and the type's heading.
    EXPECT_EQ(grid().mid(5), category);

    // What the PDF shows: the texts on one line each, separators and all.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return;
    ASSERT_TRUE(printB(s));
    const QString pdf = m_inst->root() + QStringLiteral("/odd.pdf");
    m_report.vsp().SavePdf(pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* whole : {"冷藏;勿壓", "A|B 鮮奶", "#12 特價", "Joe's \"Best\" 餅乾"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(whole))) << whole;
}

INSTANTIATE_TEST_SUITE_P(Backends, OddTextSummary, ::testing::ValuesIn(testdb::allBackends()),
                         testdb::paramName);

} // namespace
