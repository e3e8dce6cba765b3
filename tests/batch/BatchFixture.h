#pragma once

#include "support/Installation.h"
#include "support/TestDatabases.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include <gtest/gtest.h>

struct Selection;

/** What a batch run said and how it ended. */
struct BatchResult {
    int status = -1;
    QString err; // standard error, decoded
    QString out; // standard output, decoded
};

/**
 * A signed-in installation on one backend: program folder with DAT and LOG, message catalogue,
 * main database with the small chain and the day's store orders, menu database with the clerk's
 * rights, and a private per-user settings store. Each run() writes the menu program's hand-over
 * first, as the menu would before starting the program.
 */
class BatchBase : public ::testing::Test
{
protected:
    static const QString Day; // the order date of the fixture's orders, as typed

    /** The installation on \a backend; skips (or fails) when the backend cannot run here. */
    void setUpOn(Backend backend);
    void TearDown() override;

    /** The hand-over of the menu program for the clerk. */
    void handOver();
    /** A headquarters delivery line saved on Day. */
    void savedDelivery(const QString& store, const QString& matNo, const QString& matName, double qty,
                       double price);
    /** runBatch with "--batch" and \a arguments, after the hand-over. */
    BatchResult run(const QStringList& arguments);
    /** The selection the window would hand over for \a stores on Day. */
    Selection windowSelection(const QStringList& stores) const;
    /** Copies the built DPX703 and menu stand-in into the installation's BIN; skips when not built. */
    void installBuiltPrograms();
    /** A file in the run's scratch folder. */
    QString scratch(const QString& name) const { return m_scratch.filePath(name); }
    /** Error records in the error log. */
    int errorRecords() const;
    /** The headquarters delivery lines (StoreID|OrderNo|MatName|Qty|MatPrice), ordered. */
    QStringList savedLines();

    std::unique_ptr<Installation> m_installation;
    std::unique_ptr<TestDatabase> m_main;
    std::unique_ptr<TestDatabase> m_menu;
    QTemporaryDir m_settings;
    QTemporaryDir m_scratch;
    QByteArray m_previousSettings;
    QString m_previousCalendar;
};

/** The installation on each backend. */
class BatchTest : public BatchBase, public ::testing::WithParamInterface<Backend>
{
protected:
    void SetUp() override { setUpOn(GetParam()); }
};

/** The installation with the built DPX703 and menu stand-in in its BIN, and a delivery line of S02. */
class InstalledProgramsTest : public BatchTest
{
protected:
    void SetUp() override;
    /** A shell script \a name in BIN running \a body, executable by its owner; its path. */
    QString installScript(const QString& name, const QByteArray& body);
};

/** The page texts of a PDF file (pdftotext), with clock times blanked. */
QString pdfText(const QString& path);
