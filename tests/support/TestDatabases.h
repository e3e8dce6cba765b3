#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

class DbConnection;

/** The database backends the behaviour tests run on. */
enum class Backend { SQLite, PostgreSQL, Odbc };

namespace testdb
{

/** Every backend, available here or not (test names stay the same everywhere). */
std::vector<Backend> allBackends();
QString name(Backend backend);
/** Why \a backend cannot run here ("" when it can): PostgreSQL and ODBC need DPX_PG_*. */
QString unavailableReason(Backend backend);
/** DPX_REQUIRE_PG=1: a backend that cannot run is a failure, not a skip. */
bool required();
/** For INSTANTIATE_TEST_SUITE_P: "SQLite", "PostgreSQL", "ODBC". */
std::string paramName(const ::testing::TestParamInfo<Backend>& info);

/** A value as an SQL literal that every backend reads: text quoted, numbers plain, dates 'YYYY/MM/DD[
 * hh:mm:ss]'. */
QString literal(const QVariant& value);

/** Writes an SQLite message catalogue to \a path, with the program's texts when \a withTexts. */
void writeCatalogue(const QString& path, bool withTexts = true);

} // namespace testdb

/** In SetUp or a test body: skip (or fail under DPX_REQUIRE_PG=1) when \a backend cannot run here. */
#define DPX_REQUIRE_BACKEND(backend)                                                                         \
    do {                                                                                                     \
        const QString why_ = testdb::unavailableReason(backend);                                             \
        if (!why_.isEmpty()) {                                                                               \
            if (testdb::required())                                                                          \
                FAIL() << why_.toStdString();                                                                \
            GTEST_SKIP() << why_.toStdString();                                                              \
        }                                                                                                    \
    } while (0)

/**
 * A fresh, empty database on one backend for the life of the object: an SQLite file in a
 * temporary folder, or a new database on the test PostgreSQL server (reached natively or through
 * ODBC), dropped at the end. Check availability first (DPX_REQUIRE_BACKEND).
 */
class TestDatabase
{
public:
    explicit TestDatabase(Backend backend);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    Backend backend() const { return m_backend; }
    /** The ADO-style connection string, password included. */
    QString connectionString() const;
    /** The same without its password part: what the menu program hands over beside DBPWD. */
    QString connectionStringWithoutPassword() const;
    QString password() const { return m_password; }
    /** The SQLite file (empty on the server backends). */
    QString file() const { return m_file; }

    /** A new open connection to this database. */
    std::unique_ptr<DbConnection> connect() const;
    /** Creates the tables of "main", "menu" or "catalogue" (with its texts). */
    void applySchema(const QString& database);
    /** Makes this database the main connection DBConn and sets the dialect; dropped with the object. */
    void openDBConn();

    void exec(const QString& sql);
    /** One INSERT of \a values (column, value) into \a table, values written by testdb::literal. */
    void insert(const QString& table, const QList<QPair<QString, QVariant>>& values);

    /**
     * The main tables with a small chain: zones A1 and A2 and XXX, stores S01..S04 (S04 in XXX),
     * materials M001..M004 of types A and B, shifts 1 and 2, parameters LogoFile and ShiftMatRpt.
     */
    void fillSmallMain();
    /** The menu tables: user \a user of group \a group, rights row (group, \a apid, \a progId, flags). */
    void fillMenu(const QString& user, const QString& group, const QString& apid, const QString& progId,
                  const QString& rFlag, const QString& aFlag = QStringLiteral("Y"),
                  const QString& qFlag = QStringLiteral("Y"), const QString& uFlag = QStringLiteral("Y"),
                  const QString& dFlag = QStringLiteral("Y"), const QString& pFlag = QStringLiteral("Y"));

private:
    QString serverConnectionString(const QString& database, bool odbc) const;

    Backend m_backend;
    QTemporaryDir m_dir;
    QString m_file;
    QString m_database;
    QString m_password;
    bool m_ownsDBConn = false;
    std::unique_ptr<DbConnection> m_connection;
};
