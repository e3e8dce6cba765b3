#pragma once

#include "app/Selection.h"
#include "app/globals.h"
#include "platform/DbConnection.h"
#include "reports/ReportPreview.h"
#include "reports/SummaryReports.h"
#include "support/Installation.h"
#include "support/RecordingNotifier.h"
#include "support/RecordingUi.h"
#include "support/TestDatabases.h"

#include <QStringList>
#include <memory>

/** The material names that hold a quote, a comma and a line break. */
QString oddName();

/**
 * A small delivery day on one backend: stores S01..S13, materials of types A, B, C, D and one
 * without a type, and the delivery orders of 2021/03/05 (with a few that must not count).
 */
class ReportFixture : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** S01 ... S<n>. */
    static QStringList stores(int n);
    /** Date 21/03/05 in the display form, stores \a storeIds. */
    Selection selection(const QStringList& storeIds) const;

    bool printB(const Selection& selection);
    bool printC(const Selection& selection);

    const PrintDocumentModel& doc() { return m_report.vsp().document(); }
    /** The export grid, row by row, all columns. */
    QList<QStringList> grid();
    /** The body rows of the report's tables (not repeated headers), each as its cell texts. */
    QList<QStringList> tableCells();
    /** The same with the cell texts joined by "|". */
    QStringList tableRows();

    std::unique_ptr<Installation> m_inst;
    ScopedRecordingUi m_ui;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DbConnection> m_conn;
    RecordingNotifier m_notifier;
    ReportPreview m_report;
    SummaryPreview m_preview;
    int m_loads = 0;
    int m_shows = 0;
};
