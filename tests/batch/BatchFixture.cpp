/*
 * Implements the batch fixture. setUpOn builds a temporary installation with an ini, message
 * catalogue, main database holding the day's store orders, and menu database granting the clerk
 * DPX703. It first saves the settings environment and Calendar, which TearDown restores. run
 * writes the menu hand-over before every runBatch call and gathers the console's standard error
 * and output as text. The remaining helpers read back what a run left: saved delivery lines,
 * error-log records and PDF text with clock times blanked.
 */
#include "BatchFixture.h"

#include "app/NumberText.h"
#include "app/Selection.h"
#include "app/globals.h"
#include "batch/BatchConsole.h"
#include "batch/BatchRun.h"
#include "db/Connection.h"
#include "db/Encrypt.h"
#include "db/HandOver.h"
#include "db/MsgCatalogue.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

// Day is typed in the YYYY/MM/DD form that setUpOn writes as Calendar, and it names the same day
// as the OrderDate of every row the fixture inserts.
const QString BatchBase::Day = QStringLiteral("2024/05/17");

void BatchBase::setUpOn(Backend backend)
{
    DPX_REQUIRE_BACKEND(backend);
    // The previous DPX_SETTINGS_DIR and Calendar are kept for TearDown. The settings store then
    // points at this test's private temporary folder.
    m_previousSettings = qgetenv("DPX_SETTINGS_DIR");
    m_previousCalendar = Calendar;
    qputenv("DPX_SETTINGS_DIR", m_settings.path().toUtf8());
    m_installation = std::make_unique<Installation>();
    m_installation->writeIni(QStringLiteral("[PARAM]\r\nCalendar=YYYY/MM/DD\r\n"));
    // A catalogue left open by an earlier test is closed before a fresh IDMSG.MDB is written into
    // this installation's BIN.
    CloseMsgDB();
    testdb::writeCatalogue(m_installation->bin() + QStringLiteral("/IDMSG.MDB"));

    m_main = std::make_unique<TestDatabase>(backend);
    m_main->fillSmallMain();
    // The day's store orders (order number not DPX) and one remark.
    const QList<QVariantList> orders{{"S01", "M001", "鮮奶", 12, "早上送"}, {"S01", "M002", "吐司", 5, ""},
                                     {"S01", "M003", "雞蛋", 2.5, ""},      {"S02", "M001", "鮮奶", 7, ""},
                                     {"S02", "M004", "奶油", 3, ""},        {"S03", "M002", "吐司", 9, ""}};
    // Every row is priced 10. The 2.5 quantity puts a fractional value into the worksheet.
    for (const QVariantList& o : orders)
        m_main->insert(QStringLiteral("MATORDER"), {{"StoreID", o[0]},
                                                    {"OrderDate", QDate(2024, 5, 17)},
                                                    {"OrderNo", "A0001"},
                                                    {"MatNo", o[1]},
                                                    {"MatName", o[2]},
                                                    {"Qty", o[3]},
                                                    {"MatPrice", 10},
                                                    {"Remark", o[4]}});
    m_menu = std::make_unique<TestDatabase>(backend);
    m_menu->fillMenu(QStringLiteral("clerk"), QStringLiteral("G1"), QStringLiteral("DPX"),
                     QStringLiteral("DPX703"), QStringLiteral("Y"));
}

void BatchBase::TearDown()
{
    // The catalogue and the connection holder are released before the databases are dropped, then
    // the installation folder. After that come the globals and the environment.
    CloseMsgDB();
    DBConnHolder().reset();
    m_menu.reset();
    m_main.reset();
    m_installation.reset();
    Calendar = m_previousCalendar;
    // An empty saved value counts as unset, so a variable that was set to an empty value before
    // the test ends up removed.
    if (m_previousSettings.isEmpty())
        qunsetenv("DPX_SETTINGS_DIR");
    else
        qputenv("DPX_SETTINGS_DIR", m_previousSettings);
}

void BatchBase::handOver()
{
    // The main connection string goes without its password. The password travels separately,
    // encrypted with PasswordKey.
    handover::give({QStringLiteral("DPX"), m_menu->connectionString(), QStringLiteral("G1"),
                    QStringLiteral("clerk"), m_main->connectionStringWithoutPassword(),
                    Encrypt(m_main->password(), PasswordKey())});
}

void BatchBase::savedDelivery(const QString& store, const QString& matNo, const QString& matName, double qty,
                              double price)
{
    m_main->insert(QStringLiteral("MATORDER"), {{"StoreID", store},
                                                {"OrderDate", QDate(2024, 5, 17)},
                                                {"OrderNo", "DPX"},
                                                {"MatNo", matNo},
                                                {"MatName", matName},
                                                {"Qty", qty},
                                                {"MatPrice", price}});
}

BatchResult BatchBase::run(const QStringList& arguments)
{
    // A fresh hand-over before each run, so a run never depends on one left over from an earlier
    // run.
    handOver();
    BatchResult result;
    // The first callback receives standard error and the second standard output. Both are decoded
    // as UTF-8 and appended, so one result gathers everything the run wrote.
    BatchConsole console([&result](const QByteArray& b) { result.err += QString::fromUtf8(b); },
                         [&result](const QByteArray& b) { result.out += QString::fromUtf8(b); });
    result.status = runBatch(QStringList{QStringLiteral("--batch")} + arguments, console);
    return result;
}

void BatchBase::installBuiltPrograms()
{
    for (const QString& program : {QStringLiteral("DPX703"), QStringLiteral("tools/IDMENU")}) {
        // Built programs are looked for two folders above the test binary. A missing one skips the
        // test instead of failing it.
        const QString source =
            QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../../") + program);
        if (!QFile::exists(source))
            GTEST_SKIP() << "not built: " << source.toStdString();
        ASSERT_TRUE(QFile::copy(source, m_installation->bin() + QLatin1Char('/') + QFileInfo(source).fileName()));
    }
}

void InstalledProgramsTest::SetUp()
{
    BatchTest::SetUp();
    // GTEST_SKIP and ASSERT only leave the helper they are in, so SetUp checks after each step and
    // stops before adding the S02 delivery.
    if (HasFatalFailure() || IsSkipped())
        return;
    installBuiltPrograms();
    if (HasFatalFailure() || IsSkipped())
        return;
    savedDelivery(QStringLiteral("S02"), QStringLiteral("M004"), QStringLiteral("奶油"), 3, 85.25);
}

QString InstalledProgramsTest::installScript(const QString& name, const QByteArray& body)
{
    const QString path = m_installation->bin() + QLatin1Char('/') + name;
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly)) << path.toStdString();
    script.write("#!/bin/sh\n" + body + '\n');
    script.close();
    // The "#!/bin/sh" line lets the file run directly once owner-execute is set here.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

Selection BatchBase::windowSelection(const QStringList& stores) const
{
    Selection s;
    s.orderDate = Day;
    s.stores = stores;
    s.sendFileDir = m_scratch.path();
    return s;
}

int BatchBase::errorRecords() const
{
    // Counts occurrences of the record heading in the CP950 log, so each logged error adds one.
    return static_cast<int>(readCp950(ErrPath).count(QStringLiteral("**記錄時間 - ")));
}

QStringList BatchBase::savedLines()
{
    QStringList rows;
    auto connection = m_main->connect();
    // Only rows whose OrderNo starts with DPX are delivery lines. The store orders inserted at
    // set-up carry other order numbers.
    auto rs = connection->openRecordSet(QStringLiteral(
        "select StoreID, OrderNo, MatName, Qty, MatPrice from MATORDER where OrderNo like 'DPX%' "
        "order by StoreID"));
    for (; !rs->eof(); rs->moveNext())
        rows << QStringList{rs->text(0), rs->text(1), rs->text(2), NumText(NumVal(rs->value(3))),
                            NumText(NumVal(rs->value(4)))}
                    .join(QLatin1Char('|'));
    // Names sort alike on every backend only in the program's own order.
    rows.sort();
    return rows;
}

QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // The "-" target sends the text to standard output. A run that does not finish within 60000 ms
    // yields a marker text that matches no real page.
    if (!p.waitForFinished(60000))
        return QStringLiteral("(pdftotext did not finish)");
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    // The print time on each page is the only thing two runs may not share.
    text.replace(QRegularExpression(QStringLiteral("\\d{1,2}:\\d{2}(:\\d{2})?")), QStringLiteral("hh:mm"));
    return text;
}
