/*
 * Runs the delivery workflow on store codes, material names, units and remarks full of quotes,
 * backslashes, semicolons and SQL fragments, on every backend, and checks that each text comes
 * back as typed. SetUp stores these texts in Store, MatList and MATORDER and, outside SQLite, sets
 * the database so backslashes escape in literals. Only then does it load the settings and open the
 * global connection. The single test then runs in order the save, a one-store worksheet, both
 * summaries, notes in three layouts and the delivery file. It ends by checking that the shift
 * table still holds two rows and that no error records were written.
 */
#include "BatchFixture.h"

#include "app/Config.h"
#include "app/NumberText.h"
#include "app/Selection.h"
#include "app/globals.h"
#include "batch/BatchCommands.h"
#include "db/Connection.h"
#include "db/Literals.h"
#include "export/DeliveryFile.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "reports/ReportExport.h"
#include "reports/ReportPreview.h"
#include "reports/SummaryReports.h"
#include "support/RecordingNotifier.h"
#include "support/RecordingUi.h"
#include "worksheet/WorksheetCommands.h"
#include "worksheet/WorksheetModel.h"

#include <QDir>

namespace
{
// Master data as someone with the right to edit it might type it: each text ends a careless
// literal early, on one PostgreSQL setting or another.
const QStringList Stores{QStringLiteral("S\\'"), QStringLiteral("S';--"), QStringLiteral("S\\;\\")};
// Names and Remarks are read by the same index: material H<m> gets Names[m] and Remarks[m], and
// its order quantity is m+1, so H0 orders 1 and H2 orders 3.
const QStringList Names{QStringLiteral("\\',0,0,'',null,null);DROP TABLE shift;--"),
                        QStringLiteral("C:\\新\\table\\"), QStringLiteral("O'Neil;\\")};
const QStringList Remarks{QStringLiteral("\\',null);DROP TABLE shift;--"), QStringLiteral("a\\\\b'c"),
                          QStringLiteral("';\\")};

std::vector<Backend> everyBackend()
{
    return testdb::allBackends();
}
} // namespace

class HostileMasterData : public BatchTest
{
protected:
    void SetUp() override
    {
        BatchTest::SetUp();
        // Stops before inserting anything when the base setup failed or skipped this backend.
        if (HasFatalFailure() || IsSkipped())
            return;
        for (const QString& store : Stores)
            m_main->insert(QStringLiteral("Store"),
                           {{"StoreID", store}, {"StoreName", store}, {"ZoneNo", "A1"}, {"ListNo", 9}});
        // Each of the three materials gets one A0001 order line per hostile store, 3 × 3 = 9
        // lines. These are orders, not the 'DPX' delivery lines that delivered() reads.
        for (int m = 0; m < Names.size(); ++m) {
            m_main->insert(QStringLiteral("MatList"), {{"MatNo", QStringLiteral("H%1").arg(m)},
                                                       {"MatName", Names[m]},
                                                       {"MatType", "A"},
                                                       {"MatUnit", "\\"},
                                                       {"MatPrice", 2},
                                                       {"Remark", Remarks[m]}});
            for (const QString& store : Stores)
                m_main->insert(QStringLiteral("MATORDER"), {{"StoreID", store},
                                                            {"OrderDate", QDate(2024, 5, 17)},
                                                            {"OrderNo", "A0001"},
                                                            {"MatNo", QStringLiteral("H%1").arg(m)},
                                                            {"MatName", Names[m]},
                                                            {"Qty", m + 1},
                                                            {"MatPrice", 2},
                                                            {"Remark", Remarks[m]}});
        }
        // The database setting applies to sessions opened after it, so it must come before
        // InitGlobal and openDBConn. That way the global connection behind DBConn() runs with
        // backslash escaping on.
        if (GetParam() != Backend::SQLite) {
            // A legal setting of the server, the database or the role: backslashes escape.
            const QString name =
                m_main->connect()->openRecordSet(QStringLiteral("SELECT current_database()"))->text(0);
            m_main->exec(QStringLiteral("ALTER DATABASE ") + name +
                         QStringLiteral(" SET standard_conforming_strings = off"));
        }
        InitGlobal(QStringLiteral("IDPARAM.INI"));
        m_main->openDBConn();
    }

    Selection selection(const QStringList& stores) const
    {
        // Points sendFileDir at the scratch folder, so the delivery file MATORDER.txt is written
        // where the test later reads it.
        Selection s = windowSelection(stores);
        s.sendFileDir = scratch(QString());
        return s;
    }

    /** "store|material|qty|remark" of the saved delivery lines, sorted. */
    QStringList delivered()
    {
        QStringList rows;
        const auto connection = m_main->connect();
        auto rs = connection->openRecordSet(
            QStringLiteral("select StoreID, MatName, Qty, Remark from MATORDER where OrderNo = 'DPX'"));
        // Quantities go through NumVal and QString::number, so a stored 7 compares as "7" whatever
        // the backend's numeric type.
        for (; !rs->eof(); rs->moveNext())
            rows << QStringList{rs->text(0), rs->text(1), QString::number(NumVal(rs->value(2))), rs->text(3)}
                        .join('|');
        // Sorting makes the comparison independent of the order the query returns rows in.
        rows.sort();
        return rows;
    }

    int shifts()
    {
        // The test expects this count to stay 2, so a statement that reached the shift table
        // through a payload shows up here.
        return m_main->connect()
            ->openRecordSet(QStringLiteral("select count(*) from shift"))
            ->text(0)
            .toInt();
    }

    ScopedRecordingUi m_ui;
    RecordingNotifier m_notifier;
};
INSTANTIATE_TEST_SUITE_P(Backends, HostileMasterData, ::testing::ValuesIn(everyBackend()), testdb::paramName);

TEST_P(HostileMasterData, NamesRemarksAndStoreIdsStayTextThroughSaveSummariesNotesAndFile)
{
    // The save, every store at once, each delivery cell edited.
    const QStringList stores = Stores + QStringList{QStringLiteral("S01")};
    WorksheetModel sheet;
    ASSERT_TRUE(fmDPX0509_cmdCalc_Click(selection(stores), sheet, m_notifier));
    QStringList expected;
    // Sets 7 in every store column of every row, and expects one saved line per row and store with
    // an empty remark. With the hostile stores plus S01 that is four lines per row.
    for (int row = 1; row <= sheet.lastRow(); ++row)
        for (int store = 1; store <= stores.size(); ++store) {
            sheet.setText(row, WorksheetModel::sendCol(store), QStringLiteral("7"));
            expected << QStringList{stores[store - 1], sheet.text(row, WorksheetModel::MatNameCol), "7", ""}
                            .join('|');
        }
    ASSERT_TRUE(fmDPX0509_cmdSave_Click(selection(stores), sheet, m_notifier))
        << m_notifier.messages.join('\n').toStdString();
    expected.sort();
    EXPECT_EQ(delivered().join('\n').toStdString(), expected.join('\n').toStdString());
    EXPECT_EQ(shifts(), 2);

    // One store: the worksheet shows its order remarks as they were typed, and saves over the lines.
    WorksheetModel one;
    // With one store the remark column shows each material's order remark exactly as stored.
    ASSERT_TRUE(fmDPX0509_cmdCalc_Click(selection({Stores[0]}), one, m_notifier));
    for (int m = 0; m < Names.size(); ++m)
        EXPECT_EQ(one.text(one.findMaterialRow(Names[m]), one.remarkCol()), Remarks[m]);
    for (int row = 1; row <= one.lastRow(); ++row)
        one.setText(row, WorksheetModel::sendCol(1), QStringLiteral("8"));
    ASSERT_TRUE(fmDPX0509_cmdSave_Click(selection({Stores[0]}), one, m_notifier));
    for (int m = 0; m < Names.size(); ++m)
        EXPECT_TRUE(delivered().contains(QStringList{Stores[0], Names[m], "8", ""}.join('|')))
            << delivered().join('\n').toStdString();
    EXPECT_EQ(delivered().size(), expected.size());

    // The summaries, copied out as the clerk would.
    for (const bool category : {false, true}) {
        // The first pass runs PrintB and the second PrintC. Each writes to summary0.csv or
        // summary1.csv through the path queued in saveAnswers, and that file is then read back.
        ReportPreview report;
        report.Load();
        SummaryPreview preview{[&report]() -> ReportPreview& { return report; }, [] {}};
        ASSERT_TRUE(category ? fmDPX703_PrintC(selection(stores), m_notifier, preview, DBConn())
                             : fmDPX0509_PrintB(selection(stores), m_notifier, preview, DBConn()));
        const QString csv = scratch(QStringLiteral("summary%1.csv").arg(category));
        m_ui->saveAnswers << csv;
        ReportExport::cmdSaveDoc(report);
        const QString text = QString::fromUtf8(bytesOf(csv));
        for (const QString& name : Names)
            EXPECT_TRUE(text.contains(name)) << name.toStdString() << "\n" << text.toStdString();
    }

    // The notes, every layout on every store.
    for (const auto layout :
         {BatchOptions::NoteLayout::A4, BatchOptions::NoteLayout::Letter, BatchOptions::NoteLayout::M1}) {
        // The layout's enum value names the file, so the three layouts do not overwrite each
        // other's PDF.
        const QString pdf = scratch(QStringLiteral("notes%1.pdf").arg(static_cast<int>(layout)));
        EXPECT_EQ(batchcommands::notes(layout, pdf, selection(stores), m_notifier), BatchExit::Done);
        EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("C:\\新\\table\\")));
    }

    // The delivery file writes each text as the stores' side reads it: quotes doubled, nothing more.
    ASSERT_TRUE(fmDPX0509_cmdGenSendFile_Click(selection(stores), m_notifier));
    // The other stores still hold 7 from the first save (only Stores[0] was changed to 8), so each
    // name must appear at least once followed by quantity 7 and 'DPX'.
    const QString file = readCp950(scratch(QStringLiteral("MATORDER.txt")));
    for (const QString& name : Names)
        EXPECT_TRUE(file.contains(QLatin1Char(',') + QuotText(name) + QStringLiteral(",7,'DPX'")))
            << name.toStdString() << "\n"
            << file.toStdString();

    // Checked after every stage has run: the count still matches the one after the first save, and
    // ErrPath's contents are printed if any error record exists.
    EXPECT_EQ(shifts(), 2);
    EXPECT_EQ(errorRecords(), 0) << readCp950(ErrPath).toStdString();
}
