#include "BatchFixture.h"

#include "db/HandOver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <memory>

/** The real programs, laid out as an installation: the menu stand-in starts DPX703 beside it. */
class BatchEndToEnd : public InstalledProgramsTest
{
protected:
    /** A process with a job's environment: no display, the passwords, the store, its own runtime folder. */
    std::unique_ptr<QProcess> process(bool window = false)
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        if (window)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        else
            env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.insert(QStringLiteral("DPX_SETTINGS_DIR"), m_settings.path());
        env.insert(QStringLiteral("DPX_DB_PASSWORD"), m_main->password());
        env.insert(QStringLiteral("DPX_USER_PASSWORD"), QStringLiteral("pw"));
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(scratch(QString()));
        return p;
    }

    /** The menu stand-in signing the clerk in and starting DPX703 with \a arguments. */
    std::unique_ptr<QProcess> menu(const QStringList& arguments, bool window = false)
    {
        auto p = process(window);
        p->start(m_installation->bin() + QStringLiteral("/IDMENU"),
                 QStringList{"--user", "clerk", "--apid", "DPX", "--menu", m_menu->connectionString(),
                             "--main", m_main->connectionStringWithoutPassword()} +
                     arguments);
        return p;
    }

    /** DPX703 started alone, as a job that skips the menu: refused, and it says so. */
    void expectRefusedWithoutTheMenu()
    {
        QDir(scratch(QString())).mkpath(QStringLiteral("alone"));
        auto alone = process();
        alone->start(m_installation->bin() + QStringLiteral("/DPX703"),
                     {"--batch", "sendfile", "--dir", scratch("alone"), "--date", Day});
        ASSERT_TRUE(alone->waitForFinished(120000));
        EXPECT_EQ(alone->exitCode(), 1);
        EXPECT_TRUE(QString::fromUtf8(alone->readAllStandardError()).contains(QStringLiteral("程式停止執行!")));
    }

    /** The pid of the window holding the single-instance lock, 0 while none does. */
    qint64 windowPid() const
    {
        for (const QString& name : QDir(m_runtime.path()).entryList({"DPX703-*.lock"}, QDir::Files)) {
            QFile lock(m_runtime.filePath(name));
            if (lock.open(QIODevice::ReadOnly))
                return lock.readLine().trimmed().toLongLong();
        }
        return 0;
    }

    QTemporaryDir m_runtime;
};
INSTANTIATE_TEST_SUITE_P(Backends, BatchEndToEnd, ::testing::Values(Backend::SQLite), testdb::paramName);

TEST_P(BatchEndToEnd, ScheduledJobWritesTheDeliveryFileThroughTheMenu)
{
    QDir(scratch(QString())).mkpath(QStringLiteral("out"));
    auto job = menu({"--batch", "sendfile", "--dir", "out", "--date", Day});
    ASSERT_TRUE(job->waitForFinished(120000));
    const QString err = QString::fromUtf8(job->readAllStandardError());
    EXPECT_EQ(job->exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("已產生2024/05/17的配送檔\n") + scratch("out/MATORDER.txt")))
        << err.toStdString();
    const QString file = readCp950(scratch(QStringLiteral("out/MATORDER.txt")));
    EXPECT_TRUE(file.endsWith(QStringLiteral("\r\n'S02','2024/05/17 00:00:00','奶油',3,'DPX'\r\n")))
        << file.toStdString();

    // The hand-over is spent: the same program started alone is refused, and says so.
    expectRefusedWithoutTheMenu();
}

TEST_P(BatchEndToEnd, JobsAndWindowsSigningInAtOnceEachTakeTheirOwnHandOver)
{
    // A window signs in through the menu while four scheduled jobs start at the same moment.
    auto window = menu({}, true);
    std::vector<std::unique_ptr<QProcess>> jobs;
    for (int i = 0; i < 4; ++i) {
        const QString out = QStringLiteral("out%1").arg(i);
        QDir(scratch(QString())).mkpath(out);
        jobs.push_back(menu({"--batch", "sendfile", "--dir", out, "--date", Day}));
    }
    for (size_t i = 0; i < jobs.size(); ++i) {
        ASSERT_TRUE(jobs[i]->waitForFinished(180000));
        const QString err = QString::fromUtf8(jobs[i]->readAllStandardError());
        EXPECT_EQ(jobs[i]->exitCode(), 0) << "job " << i << ": " << err.toStdString();
        EXPECT_TRUE(QFile::exists(scratch(QStringLiteral("out%1/MATORDER.txt").arg(i)))) << err.toStdString();
    }
    QElapsedTimer waited;
    waited.start();
    while ((windowPid() == 0 || handover::pending()) && waited.elapsed() < 60000)
        QThread::msleep(50);
    const qint64 pid = windowPid();
    ASSERT_NE(pid, 0) << QString::fromUtf8(window->readAllStandardError()).toStdString();

    // A second window is refused by the first, yet spends the hand-over the menu left for it.
    auto second = menu({}, true);
    ASSERT_TRUE(second->waitForFinished(120000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_FALSE(handover::pending());
    EXPECT_EQ(windowPid(), pid);

    // So a job started without the menu afterwards is not signed in.
    expectRefusedWithoutTheMenu();

    ::kill(static_cast<pid_t>(pid), SIGTERM);
    EXPECT_TRUE(window->waitForFinished(60000));
}

TEST_P(BatchEndToEnd, AProgramThatCrashesUnderTheMenuIsAFailure)
{
    const QString crashing = installScript(QStringLiteral("crashing"), "kill -SEGV $$");

    auto job = menu({"--program", crashing, "--batch", "sendfile", "--dir", "out", "--date", Day});
    ASSERT_TRUE(job->waitForFinished(60000));
    EXPECT_EQ(job->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(job->exitCode(), 2) << "a crash is a failure, not a refusal";
    EXPECT_FALSE(handover::pending()) << "the hand-over it never took is not left for the next start";
}
