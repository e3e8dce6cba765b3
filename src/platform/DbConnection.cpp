#include "platform/DbConnection.h"

#include "platform/ConnectionString.h"
#include "platform/DbRecordSet.h"
#include "platform/OdbcQuiet.h"

#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <iterator>
#include <utility>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

namespace
{
constexpr long FileNotFound = 3024;       // ADO: "Could not find file"
constexpr long UnrecognizedFormat = 3343; // ADO: "Unrecognized database format"
const QString StandardStringsOption = QStringLiteral("options=--standard_conforming_strings=on");

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("dpx-connection-%1").arg(++counter);
}

bool isSqliteFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(16);
    return head.isEmpty() || head.startsWith("SQLite format 3");
}

// left(text, n): the first n characters, as the other databases' LEFT gives them.
void sqliteLeft(sqlite3_context* context, int, sqlite3_value** args)
{
    if (sqlite3_value_type(args[0]) == SQLITE_NULL || sqlite3_value_type(args[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    const QString text = QString::fromUtf8(bytes, sqlite3_value_bytes(args[0]));
    const qint64 count = qMax<qint64>(0, sqlite3_value_int64(args[1]));
    const QByteArray left = text.left(count).toUtf8();
    sqlite3_result_text(context, left.constData(), static_cast<int>(left.size()), SQLITE_TRANSIENT);
}

bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}
} // namespace

DbConnection::DbConnection() : m_name(nextConnectionName()) {}

DbConnection::~DbConnection()
{
    close();
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

void DbConnection::open()
{
    close();
    m_learned.reset();
    m_target = DbTarget::from(m_connectionString);
    if (!QSqlDatabase::isDriverAvailable(m_target.qtDriver))
        throw Failure(3706, QStringLiteral("Provider cannot be found: the Qt driver %1 is not installed")
                                .arg(m_target.qtDriver));
    if (m_target.fileMustExist) {
        // An embedded database is never created by opening it: a wrong path is an error.
        if (!QFile::exists(m_target.databaseName))
            throw Failure(FileNotFound,
                          QStringLiteral("Could not find file '%1'.").arg(m_target.databaseName));
        if (!isSqliteFile(m_target.databaseName))
            throw Failure(UnrecognizedFormat,
                          QStringLiteral("Unrecognized database format '%1'.").arg(m_target.databaseName));
    }
    if (m_target.qtDriver == QLatin1String("QODBC"))
        quietOdbcDrivers();
    if (!QSqlDatabase::contains(m_name))
        m_db = QSqlDatabase::addDatabase(m_target.qtDriver, m_name);
    else
        m_db = QSqlDatabase::database(m_name, false);
    m_db.setDatabaseName(m_target.databaseName);
    m_db.setHostName(m_target.host);
    m_db.setPort(m_target.port);
    m_db.setUserName(m_target.user);
    m_db.setPassword(m_target.password);
    QStringList options;
    if (m_target.qtDriver == QLatin1String("QPSQL")) {
        if (m_connectionTimeout > 0)
            options << QStringLiteral("connect_timeout=%1").arg(m_connectionTimeout);
        // Asked for at connect time, over any server, database or role setting: the client
        // library and the Qt driver see from the start how the session reads a backslash.
        options << StandardStringsOption;
    } else if (m_target.qtDriver == QLatin1String("QODBC") && m_connectionTimeout > 0)
        options << QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(m_connectionTimeout)
                << QStringLiteral("SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(m_connectionTimeout);
    else if (m_target.qtDriver == QLatin1String("QSQLITE")) {
        m_busyTimeoutMs = qMax(m_commandTimeout, 5) * 1000;
        options << QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeoutMs);
    }
    m_db.setConnectOptions(options.join(QLatin1Char(';')));
    if (!m_db.open()) {
        const Failure driver = failureOf(m_db.lastError());
        m_db.close();
        // The drivers say it in English ("QODBC: Unable to connect"); the error log is read by
        // the clerks too, so the record says it in their words beside the driver's detail.
        throw Failure(driver.number(), QStringLiteral("無法連線到資料庫: ") + driver.message(),
                      driver.nativeCode());
    }
    try {
        afterOpen();
    } catch (...) {
        m_db.close();
        throw;
    }
}

void* DbConnection::sqliteHandle() const
{
    if (m_target.qtDriver != QLatin1String("QSQLITE") || !isOpen())
        return nullptr;
    const QVariant handle = m_db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

void DbConnection::afterOpen()
{
    if (m_target.qtDriver == QLatin1String("QSQLITE")) {
        if (auto* db = static_cast<sqlite3*>(sqliteHandle()))
            sqlite3_create_function_v2(db, "left", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqliteLeft,
                                       nullptr, nullptr, nullptr);
        return;
    }
    if (reachesPostgres())
        requireStandardStrings();
    if (m_target.qtDriver == QLatin1String("QPSQL") && m_commandTimeout > 0)
        execute(QStringLiteral("SET statement_timeout = %1").arg(m_commandTimeout * 1000));
}

bool DbConnection::reachesPostgres() const
{
    if (m_target.qtDriver == QLatin1String("QPSQL"))
        return true;
    if (m_target.qtDriver != QLatin1String("QODBC"))
        return false;
    const QVariant handle = m_db.driver()->handle();
    if (!handle.isValid() || handle.metaType().sizeOf() != sizeof(SQLHANDLE))
        return false;
    SQLHANDLE dbc = *static_cast<const SQLHANDLE*>(handle.constData());
    SQLCHAR name[64] = {};
    SQLSMALLINT length = 0;
    if (!dbc || !SQL_SUCCEEDED(SQLGetInfo(dbc, SQL_DBMS_NAME, name, sizeof name, &length)))
        return false;
    return qstrnicmp(reinterpret_cast<const char*>(name), "PostgreSQL", 10) == 0;
}

void DbConnection::requireStandardStrings()
{
    // Statements carry their values as literals: a backslash in one must stay a backslash, on any
    // server or role setting, so the session reads quotes the standard way or is not used at all.
    // It was asked for when connecting; a SET now would leave the drivers escaping bound values
    // for the setting they saw then.
    const auto setting = openRecordSet(QStringLiteral("SHOW standard_conforming_strings"));
    const QString value = setting->eof() ? QString() : setting->text(0);
    if (value.compare(QLatin1String("on"), Qt::CaseInsensitive) != 0)
        throw Failure(UnspecifiedError,
                      QStringLiteral("standard_conforming_strings stays '%1' on this PostgreSQL session: "
                                     "the connection is not used")
                          .arg(value));
}

DbConnection::BusyWait::BusyWait(DbConnection& connection, int timeoutMs, std::function<void()> waiting)
    : m_connection(connection), m_sqlite(connection.sqliteHandle()), m_timeoutMs(qMax(timeoutMs, 0)),
      m_waiting(std::move(waiting))
{
    if (!m_sqlite)
        return;
    m_outer = connection.m_busyWait;
    connection.m_busyWait = this;
    sqlite3_busy_handler(static_cast<sqlite3*>(m_sqlite), &BusyWait::onBusy, this);
}

DbConnection::BusyWait::~BusyWait()
{
    if (!m_sqlite)
        return;
    m_connection.m_busyWait = m_outer;
    // The handle may have been closed meanwhile; then there is nothing to put back.
    if (m_connection.sqliteHandle() != m_sqlite)
        return;
    auto* db = static_cast<sqlite3*>(m_sqlite);
    if (m_outer)
        sqlite3_busy_handler(db, &BusyWait::onBusy, m_outer);
    else
        sqlite3_busy_timeout(db, m_connection.m_busyTimeoutMs);
}

int DbConnection::BusyWait::onBusy(void* self, int count)
{
    auto* wait = static_cast<BusyWait*>(self);
    if (wait->m_timeoutMs == 0)
        return 0;
    if (count == 0 || !wait->m_clock.isValid())
        wait->m_clock.start();
    // A reader's moment on the file (another window watching it) is no wait to speak of; told
    // once per wait object: every further busy statement is the same wait to the clerk.
    constexpr qint64 TellAfterMs = 150;
    if (wait->m_waiting && wait->m_clock.elapsed() >= TellAfterMs) {
        const std::function<void()> waiting = std::exchange(wait->m_waiting, {});
        waiting();
    }
    const qint64 left = wait->m_timeoutMs - wait->m_clock.elapsed();
    if (left <= 0) {
        wait->m_clock.invalidate();
        return 0;
    }
    // Short first: most holders are readers done within a millisecond or two.
    static constexpr int Delays[] = {1, 2, 5, 10, 15};
    const int delay = count >= 0 && count < int(std::size(Delays)) ? Delays[count] : 20;
    sqlite3_sleep(int(qMin<qint64>(left, delay)));
    return 1;
}

void DbConnection::close()
{
    if (m_db.isValid() && m_db.isOpen())
        m_db.close();
}

QString DbConnection::provider() const
{
    if (!m_target.provider.isEmpty())
        return m_target.provider;
    // Before an open the client still names the provider its connection string asks for.
    try {
        return DbTarget::from(m_connectionString).provider;
    } catch (const Failure&) {
        return ConnectionString(m_connectionString).value("Provider");
    }
}

bool DbConnection::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

QString DbConnection::prepared(const QString& sql) const
{
    return m_target.qtDriver == QLatin1String("QSQLITE") ? sqliteText(sql) : sql;
}

long DbConnection::execute(const QString& sql)
{
    if (!isOpen())
        throw Failure(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    QSqlQuery query(m_db);
    if (!query.exec(prepared(sql)))
        throw failureOf(query.lastError());
    return query.numRowsAffected();
}

bool DbConnection::forwardOnly() const
{
    // Qt reads a forward-only PostgreSQL result row by row from the server, and a second query on
    // the connection silently ends the first one's rows; a buffered result survives nested queries.
    return m_target.qtDriver != QLatin1String("QPSQL");
}

std::unique_ptr<DbRecordSet> DbConnection::openRecordSet(const QString& sql)
{
    if (!isOpen())
        throw Failure(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    auto query = std::make_unique<QSqlQuery>(m_db);
    query->setForwardOnly(forwardOnly());
    query->setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!query->exec(prepared(sql)))
        throw failureOf(query->lastError());
    return std::make_unique<DbRecordSet>(std::move(query), m_target.qtDriver);
}

std::unique_ptr<DbRecordSet> DbConnection::openRecordSet(const QString& sql, const QString& text)
{
    if (!isOpen())
        throw Failure(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    auto query = std::make_unique<QSqlQuery>(m_db);
    query->setForwardOnly(forwardOnly());
    query->setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!query->prepare(prepared(sql)))
        throw failureOf(query->lastError());
    query->addBindValue(text);
    if (!query->exec())
        throw failureOf(query->lastError());
    return std::make_unique<DbRecordSet>(std::move(query), m_target.qtDriver);
}

void DbConnection::beginTrans()
{
    if (!m_db.transaction())
        throw failureOf(m_db.lastError());
}

void DbConnection::commitTrans()
{
    if (!m_db.commit())
        throw failureOf(m_db.lastError());
}

void DbConnection::rollbackTrans()
{
    if (!m_db.rollback())
        throw failureOf(m_db.lastError());
}

Failure DbConnection::failureOf(const QSqlError& error)
{
    const QString native = error.nativeErrorCode();
    bool numeric = false;
    const long code = native.toLong(&numeric);
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    else if (!error.driverText().isEmpty() && !text.contains(error.driverText()))
        text = error.driverText().trimmed() + QStringLiteral(": ") + text;
    if (!numeric && !native.isEmpty())
        text = QLatin1Char('[') + native + QStringLiteral("] ") + text;
    return Failure(numeric && code != 0 ? code : UnspecifiedError, text, native);
}

QString DbConnection::sqliteText(const QString& sql)
{
    // SQLite reads LEFT only as the join keyword; the other databases' LEFT(text, n) reaches the
    // registered function when its name is quoted.
    QString out;
    out.reserve(sql.size() + 8);
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            int end = sql.indexOf(close, i + 1);
            end = end < 0 ? n - 1 : end;
            out += sql.mid(i, end - i + 1);
            i = end + 1;
            continue;
        }
        if (isIdentifierChar(c)) {
            int end = i;
            while (end < n && isIdentifierChar(sql.at(end)))
                ++end;
            const QString word = sql.mid(i, end - i);
            int next = end;
            while (next < n && sql.at(next).isSpace())
                ++next;
            if (word.compare(QLatin1String("left"), Qt::CaseInsensitive) == 0 && next < n &&
                sql.at(next) == QLatin1Char('('))
                out += QLatin1Char('"') + word + QLatin1Char('"');
            else
                out += word;
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QSqlQuery DbConnection::preparedQuery(const QString& sql)
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw failureOf(query.lastError());
    return query;
}
