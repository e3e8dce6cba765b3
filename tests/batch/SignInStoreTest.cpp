#include "BatchFixture.h"

#include "db/HandOver.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <memory>
#include <sys/stat.h>

/**
 * The real menu stand-in and DPX703, laid out as an installation, signing in through a settings
 * store given as a job gives it: a folder not made yet, or a name relative to where the job starts.
 */
class SignInStore : public InstalledProgramsTest
{
protected:
    /** \a program of the installation with \a arguments, started in the scratch folder on \a store. */
    std::unique_ptr<QProcess> start(const QString& program, const QStringList& arguments,
                                    const QString& store)
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("DPX_SETTINGS_DIR"), store);
        env.insert(QStringLiteral("DPX_DB_PASSWORD"), m_main->password());
        env.insert(QStringLiteral("DPX_USER_PASSWORD"), QStringLiteral("pw"));
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(scratch(QString()));
        p->start(m_installation->bin() + QLatin1Char('/') + program, arguments);
        return p;
    }

    /** The menu stand-in signing the clerk in, then \a arguments. */
    std::unique_ptr<QProcess> menu(const QStringList& arguments, const QString& store)
    {
        return start(QStringLiteral("IDMENU"),
                     QStringList{"--user", "clerk", "--apid", "DPX", "--menu", m_menu->connectionString(),
                                 "--main", m_main->connectionStringWithoutPassword()} +
                         arguments,
                     store);
    }

    /** The arguments of a job writing the delivery file into the scratch folder \a out. */
    QStringList sendFile(const QString& out)
    {
        QDir(scratch(QString())).mkpath(out);
        return {"--batch", "sendfile", "--dir", out, "--date", Day};
    }

    static mode_t modeOf(const QString& path)
    {
        struct stat st;
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
    }
};
INSTANTIATE_TEST_SUITE_P(Backends, SignInStore, ::testing::Values(Backend::SQLite), testdb::paramName);

TEST_P(SignInStore, AFirstSignInMakesTheStoreAndARelativeOneIsWhereTheJobStarted)
{
    struct Case {
        const char* what;
        QString store; // as the job's environment names it
        bool throughTheMenu;
    };
    const QList<Case> cases{
        {"a new account", scratch(QStringLiteral("new account/settings")), true},
        {"relative, through the menu", QStringLiteral("relative/settings"), true},
        {"relative, the program alone", QStringLiteral("alone/settings"), false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = QDir::isRelativePath(c.store) ? scratch(c.store) : c.store;
        const QString out = QStringLiteral("out%1").arg(n++);
        qputenv("DPX_SETTINGS_DIR", folder.toUtf8());
        if (c.throughTheMenu)
            ASSERT_FALSE(QFileInfo::exists(folder));
        else
            handOver();

        auto run = c.throughTheMenu ? menu(sendFile(out), c.store)
                                    : start(QStringLiteral("DPX703"), sendFile(out), c.store);
        ASSERT_TRUE(run->waitForFinished(120000));
        const QString err = QString::fromUtf8(run->readAllStandardError());
        EXPECT_EQ(run->exitCode(), 0) << err.toStdString();
        EXPECT_TRUE(QFile::exists(scratch(out + QStringLiteral("/MATORDER.txt")))) << err.toStdString();

        // The hand-over was written and spent in the one folder both programs name.
        EXPECT_EQ(settings::get(handover::SysApp, handover::IdSection, handover::ApIdKey), "DPX");
        EXPECT_FALSE(handover::pending());
        EXPECT_EQ(modeOf(folder), 0700u);
        if (QDir::isRelativePath(c.store))
            EXPECT_FALSE(
                QFileInfo::exists(m_installation->bin() + QLatin1Char('/') + c.store.section('/', 0, 0)))
                << "nothing is read or written against the program folder";
    }
}

TEST_P(SignInStore, AHandOverNotTakenHoldsTheNextSignInOnlyWhileItsMenuLives)
{
    const QString store = scratch(QStringLiteral("settings"));
    qputenv("DPX_SETTINGS_DIR", store.toUtf8());
    // A program that never takes its hand-over; it ends when its input does.
    const QString neverTakes = installScript(QStringLiteral("never-takes"), "exec cat >/dev/null");

    auto first = menu({"--program", neverTakes}, store);
    QElapsedTimer given;
    given.start();
    while (!handover::pending() && first->state() != QProcess::NotRunning && given.elapsed() < 60000)
        QThread::msleep(50);
    ASSERT_TRUE(handover::pending()) << QString::fromUtf8(first->readAllStandardError()).toStdString();

    QElapsedTimer waited;
    waited.start();
    auto second = menu(sendFile(QStringLiteral("out")), store);
    ASSERT_TRUE(second->waitForFinished(60000));
    const QString err = QString::fromUtf8(second->readAllStandardError());
    EXPECT_EQ(second->exitCode(), 2) << err.toStdString();
    EXPECT_TRUE(err.contains(store + QStringLiteral("/handover.lock"))) << err.toStdString();
    // Waiting out the holder's turn is the behaviour here: a message soon, never a hang.
    EXPECT_LT(waited.elapsed(), 20000);
    EXPECT_FALSE(QFile::exists(scratch(QStringLiteral("out/MATORDER.txt"))));

    // A menu killed while it holds the slot leaves its file, which holds nothing.
    ::kill(static_cast<pid_t>(first->processId()), SIGKILL);
    ASSERT_TRUE(first->waitForFinished(30000));
    EXPECT_TRUE(QFile::exists(store + QStringLiteral("/handover.lock")));
    auto third = menu(sendFile(QStringLiteral("out")), store);
    ASSERT_TRUE(third->waitForFinished(120000));
    const QString thirdErr = QString::fromUtf8(third->readAllStandardError());
    EXPECT_EQ(third->exitCode(), 0) << thirdErr.toStdString();
    EXPECT_TRUE(QFile::exists(scratch(QStringLiteral("out/MATORDER.txt")))) << thirdErr.toStdString();
    EXPECT_FALSE(handover::pending());
}
