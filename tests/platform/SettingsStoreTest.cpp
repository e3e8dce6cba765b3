/*
 * Tests the settings store: settings::get, save and remove on per-application .ini files in the
 * folder named by DPX_SETTINGS_DIR, and the lock files that guard writes. StoreFolder points that
 * variable at a fresh temporary subfolder for each test and restores it afterwards. The lock tests
 * run a helper process, settings-lock-holder, to hold a lock from outside. They check that a lock
 * left by a dead holder is taken over and that a lock path which is a folder fails at once. They
 * also check that a live holder makes a write wait and then fail.
 */
#include "platform/SettingsStore.h"
#include "platform/Codepage.h"
#include "platform/Failure.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace
{
/** A private store folder for the life of the object. */
class StoreFolder
{
public:
    // Saves the variable's earlier value before pointing it at this object's folder, so the
    // destructor can put it back; an earlier value that was set but empty is unset rather than
    // restored.
    StoreFolder() : m_previous(qgetenv("DPX_SETTINGS_DIR")) { qputenv("DPX_SETTINGS_DIR", path().toUtf8()); }
    ~StoreFolder()
    {
        if (m_previous.isEmpty())
            qunsetenv("DPX_SETTINGS_DIR");
        else
            qputenv("DPX_SETTINGS_DIR", m_previous);
    }
    // A folder the store has to make itself.
    QString path() const { return m_dir.path() + QStringLiteral("/store"); }
    // Each application's settings live in <application>.ini directly inside the store folder.
    QString file(const QString& application) const
    {
        return path() + QLatin1Char('/') + application + ".ini";
    }

    // Empty when the file does not exist or cannot be opened.
    QByteArray bytes(const QString& application) const
    {
        QFile f(file(application));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Makes the folder first because the store may not have created it yet; a failed open only
    // ends this helper.
    void write(const QString& application, const QByteArray& bytes) const
    {
        QDir().mkpath(path());
        QFile f(file(application));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};

// Returns the permission bits including setuid, setgid and sticky, or 0 when the path cannot be
// examined.
mode_t modeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

/** Another process holding the lock file \a name of the store in DPX_SETTINGS_DIR, as a program would. */
std::unique_ptr<QProcess> holderOf(const QString& name)
{
    // Runs settings-lock-holder from the test binary's folder with the lock name and waits up to
    // 30 seconds for its first output, which the tests expect to be "held\n".
    auto holder = std::make_unique<QProcess>();
    holder->start(QCoreApplication::applicationDirPath() + QStringLiteral("/settings-lock-holder"), {name});
    holder->waitForReadyRead(30000);
    return holder;
}

/** Takes the lock \a name as its users do: settings.lock through a write, any other one alone. */
void takeLock(const QString& name)
{
    // A settings::LockFile made in the else branch is destroyed at once, so each call takes the
    // lock and lets it go.
    if (name == QStringLiteral("settings.lock"))
        settings::save("SYS", "ID", "probe", "taken");
    else
        settings::LockFile hold(name);
}

const QStringList LockNames{QStringLiteral("settings.lock"), QStringLiteral("handover.lock")};
} // namespace

TEST(SettingsStore, WhatIsSavedIsWhatIsRead)
{
    StoreFolder store;
    QString longValue;
    // Appends numbered pieces full of separators, quotes and Chinese text until there are at least
    // 5000 characters, then cuts the value to exactly 5000.
    for (int i = 0; longValue.size() < 5000; ++i)
        longValue += QStringLiteral("k%1=v;a,b \"q\" '總' ").arg(i);
    longValue.truncate(5000);
    const QList<QPair<QString, QString>> cases{
        {"connection", "Provider=SQLite;Data Source=/srv/dpx/main.db;Mode=Share Deny None"},
        {"braced", "Provider=MSDASQL;Driver={PostgreSQL Unicode};Server=h;Password=\"a;b\"\"c\""},
        {"commas", "'A','B', C ,,"},
        {"equals", "=a=b=="},
        {"semicolon first", ";not a comment"},
        {"double quoted", "\"quoted whole\""},
        {"single quoted", "'quoted whole'"},
        {"one quote", "\""},
        {"blanks", "  padded both ends  "},
        {"looks encoded", "hex:414243"},
        {"big5", "總部配送作業 D:\\FTPDIR\\Update"},
        {"control", QStringLiteral("a\tb\r\nc") + QChar(0) + QChar(0x7F)},
        {"raw bytes", cp950::decodeBytes(QByteArray("\xB3\x15\x25\x80\xFF", 5))},
        {"empty", ""},
        {"long", longValue},
    };
    // All values are saved before any is read, so each later save must leave the earlier keys
    // intact.
    for (const auto& [key, value] : cases)
        settings::save("SYS", "ID", key, value);
    for (const auto& [key, value] : cases)
        EXPECT_EQ(settings::get("SYS", "ID", key), value) << key.toStdString();

    // Plain values stand whole on their lines, in the suite's code page.
    const QByteArray file = store.bytes("SYS");
    EXPECT_TRUE(file.startsWith("[ID]\r\n"));
    EXPECT_TRUE(file.contains(
        "\r\nconnection=Provider=SQLite;Data Source=/srv/dpx/main.db;Mode=Share Deny None\r\n"));
    EXPECT_TRUE(file.contains("\r\ncommas='A','B', C ,,\r\n"));
    EXPECT_TRUE(file.contains("\r\nbig5=" + cp950::encode(QStringLiteral("總部配送作業")) +
                              " D:\\FTPDIR\\Update\r\n"));
    // A value with blanks at either end is written in double quotes, so the blanks survive.
    EXPECT_TRUE(file.contains("\r\nblanks=\"  padded both ends  \"\r\n"));
    EXPECT_FALSE(file.contains('\0'));
    // Fifteen keys plus the section header give 16 line feeds, so values holding CR, LF or NUL
    // must be written without them raw.
    EXPECT_EQ(file.count('\n'), cases.size() + 1);
    EXPECT_EQ(settings::get("SYS", "ID", "absent", "default"), "default");

    // A value no line of the code page can hold is refused, not mangled.
    EXPECT_THROW(settings::save("SYS", "ID", "emoji", QStringLiteral("😀")), Failure);
    // The refused save leaves no entry, so the default comes back.
    EXPECT_EQ(settings::get("SYS", "ID", "emoji", "none"), "none");
}

TEST(SettingsStore, ReadsAndKeepsWhatOthersWroteByHand)
{
    StoreFolder store;
    const QByteArray handWritten = "; written by the administrator\r\n"
                                   "[ADOCntStr]\r\n"
                                   "DPX = Provider=SQLite;Data Source=/srv/a,b.db \r\n"
                                   "Quoted=\"x;y, z\"\n"
                                   "Name=" +
                                   cp950::encode(QStringLiteral("總部")) +
                                   "\r\n"
                                   "\r\n"
                                   "[Other]\r\n"
                                   "dpx=elsewhere\r\n";
    store.write("ID_KIT", handWritten);
    // Section and key are found regardless of case, and the blanks around the key and the value
    // are trimmed.
    EXPECT_EQ(settings::get("ID_KIT", "adocntstr", "dpx"), "Provider=SQLite;Data Source=/srv/a,b.db");
    // Surrounding double quotes are dropped, and this line, which ends in a bare LF, is read too.
    EXPECT_EQ(settings::get("ID_KIT", "ADOCntStr", "Quoted"), "x;y, z");
    EXPECT_EQ(settings::get("ID_KIT", "ADOCntStr", "Name"), QStringLiteral("總部"));

    settings::save("ID_KIT", "ADOCntStr", "New", "n");
    settings::save("ID_KIT", "Other", "DPX", "changed");
    settings::remove("ID_KIT", "ADOCntStr", "Quoted");
    // Rewriting keeps the comment, the blank line and the untouched line byte for byte. New goes
    // at the end of its section before the blank line, the changed key takes the caller's spelling
    // DPX, and the removed key's line is gone.
    EXPECT_EQ(store.bytes("ID_KIT"), "; written by the administrator\r\n"
                                     "[ADOCntStr]\r\n"
                                     "DPX = Provider=SQLite;Data Source=/srv/a,b.db \r\n"
                                     "Name=" +
                                         cp950::encode(QStringLiteral("總部")) +
                                         "\r\n"
                                         "New=n\r\n"
                                         "\r\n"
                                         "[Other]\r\n"
                                         "DPX=changed\r\n");
}

TEST(SettingsStore, FolderAndFilesAreTheOwnersAlone)
{
    StoreFolder store;
    // With umask 022, ordinary creation would give 0755 and 0644; the store must still make 0700
    // and 0600.
    const mode_t previousMask = ::umask(022);
    settings::save("ID_KIT", "DBPWD", "DPX", "scrambled");
    ::umask(previousMask);
    EXPECT_EQ(modeOf(store.path()), 0700u);
    EXPECT_EQ(modeOf(store.file("ID_KIT")), 0600u);

    // Files and a folder made by others with wider modes are tightened by the next write.
    ::chmod(QFile::encodeName(store.path()).constData(), 0755);
    store.write("SYS", "[ID]\r\nAPID=DPX\r\n");
    ::chmod(QFile::encodeName(store.file("SYS")).constData(), 0644);
    settings::save("SYS", "ID", "UserID", "clerk");
    EXPECT_EQ(modeOf(store.path()), 0700u);
    EXPECT_EQ(modeOf(store.file("SYS")), 0600u);
    EXPECT_EQ(settings::get("SYS", "ID", "APID"), "DPX");
    EXPECT_EQ(QDir(store.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"ID_KIT.ini", "SYS.ini"}))
        << "no temporary or lock file is left behind";
}

TEST(SettingsStoreLocks, WhatADeadHolderLeftIsNoLock)
{
    const QList<QPair<QString, std::function<void(const QString& lock)>>> leftovers{
        {"no folder yet", [](const QString&) {}},
        {"empty file", [](const QString& lock) { QFile(lock).open(QIODevice::WriteOnly); }},
        {"random bytes",
         [](const QString& lock) {
             QFile f(lock);
             f.open(QIODevice::WriteOnly);
             f.write(QByteArray("\x00\xFF\x13garbage\n\x80", 12).repeated(40));
         }},
        {"holder killed", [](const QString& lock) {
             // SIGKILL gives the holder no chance to remove its lock file, which leaves the file
             // of a process that no longer runs.
             auto holder = holderOf(QFileInfo(lock).fileName());
             ASSERT_EQ(holder->readAll(), "held\n");
             ::kill(static_cast<pid_t>(holder->processId()), SIGKILL);
             ASSERT_TRUE(holder->waitForFinished(30000));
             ASSERT_TRUE(QFile::exists(lock)) << "a killed holder leaves its file";
         }}};
    for (const QString& name : LockNames) {
        for (const auto& [what, leave] : leftovers) {
            SCOPED_TRACE((name + QStringLiteral(", ") + what).toStdString());
            StoreFolder store;
            const QString lock = store.path() + QLatin1Char('/') + name;
            // Every case but the first needs the folder to leave its file in; the first makes
            // takeLock create the folder, whose mode is then checked.
            if (what != QStringLiteral("no folder yet"))
                QDir().mkpath(store.path());
            leave(lock);
            EXPECT_NO_THROW(takeLock(name));
            EXPECT_EQ(modeOf(store.path()), 0700u);
            EXPECT_FALSE(QFile::exists(lock)) << "a hold let go leaves no file";
        }
    }
}

TEST(SettingsStoreLocks, ALockPathThatIsAFolderIsRefusedAtOnce)
{
    for (const QString& name : LockNames) {
        StoreFolder store;
        const QString lock = store.path() + QLatin1Char('/') + name;
        QDir().mkpath(lock);
        try {
            takeLock(name);
            ADD_FAILURE() << name.toStdString() << " taken";
        } catch (const Failure& f) {
            EXPECT_EQ(f.number(), failure::PathFileAccess);
            EXPECT_TRUE(f.message().contains(QStringLiteral("資料夾"))) << f.message().toStdString();
            EXPECT_TRUE(f.message().endsWith(lock)) << f.message().toStdString();
        }
        // For settings.lock the failed take was a save, which must not have written the probe key.
        EXPECT_EQ(settings::get("SYS", "ID", "probe", "none"), "none");
    }
}

TEST(SettingsStoreLocks, ALockALiveProcessKeepsRunsOutNamingTheFile)
{
    StoreFolder store;
    const QString lock = store.path() + QStringLiteral("/settings.lock");
    // The holder reports "held" once it has the lock, and it is expected to exit after its input
    // is closed below.
    auto holder = holderOf(QStringLiteral("settings.lock"));
    ASSERT_EQ(holder->readAll(), "held\n");

    QElapsedTimer waited;
    waited.start();
    try {
        settings::save("SYS", "ID", "probe", "taken");
        ADD_FAILURE() << "written under another process's lock";
    } catch (const Failure& f) {
        EXPECT_EQ(f.number(), failure::PermissionDenied);
        EXPECT_TRUE(f.message().endsWith(lock)) << f.message().toStdString();
        EXPECT_TRUE(f.message().contains(QString::number(holder->processId()))) << f.message().toStdString();
    }
    // The wait is the behaviour here: it is the holder's turn, then a message, not a hang.
    EXPECT_GE(waited.elapsed(), settings::LockWaitMs);
    // The upper bound keeps a hang from passing as a long wait.
    EXPECT_LT(waited.elapsed(), 20000);

    // The timed-out save must have left nothing written.
    EXPECT_EQ(settings::get("SYS", "ID", "probe", "none"), "none");

    holder->closeWriteChannel();
    ASSERT_TRUE(holder->waitForFinished(30000));
    // With the holder gone, the same save goes through.
    settings::save("SYS", "ID", "probe", "taken");
    EXPECT_EQ(settings::get("SYS", "ID", "probe"), "taken");
}
