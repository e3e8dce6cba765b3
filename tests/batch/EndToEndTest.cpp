#include "BatchFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace
{
QString built(const QString& relative)
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../../") + relative);
}
} // namespace

class BatchEndToEnd : public BatchTest
{
};
INSTANTIATE_TEST_SUITE_P(Backends, BatchEndToEnd, ::testing::Values(Backend::SQLite), testdb::paramName);

TEST_P(BatchEndToEnd, ScheduledJobWritesTheDeliveryFileThroughTheMenu)
{
    // The real programs, laid out as an installation: the menu stand-in starts DPX703 beside it.
    for (const QString& program : {QStringLiteral("DPX703"), QStringLiteral("tools/IDMENU")}) {
        const QString source = built(program);
        if (!QFile::exists(source))
            GTEST_SKIP() << "not built: " << source.toStdString();
        ASSERT_TRUE(
            QFile::copy(source, m_installation->bin() + QLatin1Char('/') + QFileInfo(source).fileName()));
    }
    m_main->insert(QStringLiteral("MATORDER"), {{"StoreID", "S02"},
                                                {"OrderDate", QDate(2024, 5, 17)},
                                                {"OrderNo", "DPX"},
                                                {"MatNo", "M004"},
                                                {"MatName", "奶油"},
                                                {"Qty", 3},
                                                {"MatPrice", 85.25}});
    QDir(scratch(QString())).mkpath(QStringLiteral("out"));

    QProcess job;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No display, as under cron; the passwords come from the job's environment.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("DPX_SETTINGS_DIR"), m_settings.path());
    env.insert(QStringLiteral("DPX_DB_PASSWORD"), m_main->password());
    env.insert(QStringLiteral("DPX_USER_PASSWORD"), QStringLiteral("pw"));
    job.setProcessEnvironment(env);
    job.setWorkingDirectory(scratch(QString()));
    job.start(m_installation->bin() + QStringLiteral("/IDMENU"),
              {"--user", "clerk", "--apid", "DPX", "--menu", m_menu->connectionString(), "--main",
               m_main->connectionStringWithoutPassword(), "--batch", "sendfile", "--dir", "out", "--date",
               Day});
    ASSERT_TRUE(job.waitForFinished(120000));
    const QString err = QString::fromUtf8(job.readAllStandardError());
    EXPECT_EQ(job.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("已產生2024/05/17的配送檔"))) << err.toStdString();
    const QString file = readCp950(scratch(QStringLiteral("out/MATORDER.txt")));
    EXPECT_TRUE(file.endsWith(QStringLiteral("\r\n'S02','2024/05/17 00:00:00','奶油',3,'DPX'\r\n")))
        << file.toStdString();

    // The hand-over is spent: the same program started alone is refused, and says so.
    QProcess alone;
    alone.setProcessEnvironment(env);
    alone.start(m_installation->bin() + QStringLiteral("/DPX703"),
                {"--batch", "sendfile", "--dir", scratch("out"), "--date", Day});
    ASSERT_TRUE(alone.waitForFinished(120000));
    EXPECT_NE(alone.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(alone.readAllStandardError()).contains(QStringLiteral("程式停止執行!")));
}
