/*
 * Tests how a connection's provider picks the SQL dialect, and the literal builders that read the
 * dialect and calendar globals: string and date quoting, calendar display and parsing of dates,
 * and the password scrambler. Tests that touch globals or settings first create a
 * DbTestEnvironment, which gives them a private settings store and records message boxes.
 * useDialect copies one dialect row into the same globals that basADODB_SetDBType fills, so
 * literal tests can switch dialect without a connection. Checking the recorded box count shows
 * whether a routine reported an error.
 */
#include "DbTestEnvironment.h"

#include "app/globals.h"
#include "db/Dialect.h"
#include "db/Encrypt.h"
#include "db/HandOver.h"
#include "db/Literals.h"
#include "platform/Codepage.h"
#include "platform/DbConnection.h"
#include "platform/SettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace
{
// DialectKey builds the key from the provider and connection string, and every field of the
// matching row is copied into the dialect globals the literal builders read.
void useDialect(const QString& provider, const QString& connStr = QString())
{
    const DialectRow row = DialectFor(DialectKey(provider, connStr));
    DBType = row.dbType;
    NowFunc = row.nowFunc;
    DateQuote = row.dateQuote;
    LikeChar = row.likeChar;
    IdentitySQL = row.identitySQL;
}
} // namespace

TEST(Dialect, KeyFromProviderOrPostgreSqlInTheConnectionString)
{
    // Expected keys are the provider's first seven characters in upper case, e.g. SQLOLEDB.1 gives
    // SQLOLED. Shorter providers such as SQLite or abc are upper-cased whole.
    EXPECT_EQ(DialectKey("SQLOLEDB.1", "Provider=SQLOLEDB.1;Data Source=x"), "SQLOLED");
    EXPECT_EQ(DialectKey("MSDASQL.1", "Provider=MSDASQL;DSN=shop"), "MSDASQL");
    // PostgreSQL found after the first position of the connection string overrides the provider,
    // so an ODBC provider with a PostgreSQL driver keys as POSTGRE.
    EXPECT_EQ(DialectKey("MSDASQL.1", "Provider=MSDASQL;Driver={PostgreSQL Unicode}"), "POSTGRE");
    EXPECT_EQ(DialectKey("Microsoft.Jet.OLEDB.4.0", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=a"),
              "MICROSO");
    EXPECT_EQ(DialectKey("SQLite", "Provider=SQLite;Data Source=x"), "SQLITE");
    // "PostgreSQL" at the very first position does not count.
    EXPECT_EQ(DialectKey("Other", "PostgreSQL;x"), "OTHER");
    EXPECT_EQ(DialectKey("abc", ""), "ABC");
}

TEST(Dialect, RowsAsTheTableGivesThem)
{
    const struct {
        const char* key;
        const char* dbType;
        const char* now;
        const char* quote;
        const char* identity;
    } rows[] = {
        {"SQLOLED", "MS_SQL", "getDate()", "'", " SELECT @@IDENTITY AS 'NewRNo' "},
        {"MSDAORA", "ORACLE", "SYSDATE", "TO_DATE", " SELECT @@IDENTITY AS 'NewRNo' "},
        {"MSDASQL", "PG_SQL", "now()", "'", " SELECT lastval() AS NewRNo "},
        {"MICROSO", "ACCESS", "now()", "#", " SELECT @@IDENTITY AS 'NewRNo' "},
        {"POSTGRE", "PG_SQL", "now()", "'", " SELECT lastval() AS NewRNo "},
        {"SQLITE", "SQLITE", "strftime('%Y/%m/%d %H:%M:%S','now','localtime')", "'",
         " SELECT last_insert_rowid() AS NewRNo "},
        {"SQLOLE", "SQL_DB", "getDate()", "'", " SELECT @@IDENTITY AS 'NewRNo' "},
    };
    // All rows share the percent LIKE wildcard. MSDASQL maps to the PG_SQL row, and the
    // six-character key SQLOLE is a separate row from SQLOLED.
    for (const auto& r : rows) {
        const DialectRow row = DialectFor(QString::fromLatin1(r.key));
        EXPECT_EQ(row.dbType, r.dbType) << r.key;
        EXPECT_EQ(row.nowFunc, r.now) << r.key;
        EXPECT_EQ(row.dateQuote, r.quote) << r.key;
        EXPECT_EQ(row.likeChar, "%") << r.key;
        EXPECT_EQ(row.identitySQL, r.identity) << r.key;
    }
}

TEST(Dialect, SetDBTypeTakesTheProviderOfAnUnopenedConnection)
{
    DbTestEnvironment env;
    DbConnection oracle;
    oracle.setConnectionString(QStringLiteral("Provider=MSDAORA.1;Data Source=ORCL"));
    // The connection is never opened, so the provider comes from the connection string alone.
    // MSDAORA.1 keys as MSDAORA and selects the Oracle row.
    basADODB_SetDBType(&oracle);
    EXPECT_EQ(DBType, "ORACLE");
    EXPECT_EQ(DateQuote, "TO_DATE");
    EXPECT_EQ(IdentitySQL, " SELECT @@IDENTITY AS 'NewRNo' ");

    DbConnection odbc;
    odbc.setConnectionString(QStringLiteral("Provider=MSDASQL;DSN=shop"));
    // MSDASQL without PostgreSQL in the string still selects the PG_SQL row, as the table above
    // gives it.
    basADODB_SetDBType(&odbc);
    EXPECT_EQ(DBType, "PG_SQL");
    EXPECT_EQ(NowFunc, "now()");
    EXPECT_EQ(IdentitySQL, " SELECT lastval() AS NewRNo ");
    // No recorded box means neither call reported an error.
    EXPECT_TRUE(env.ui().boxes.isEmpty());
}

TEST(Literals, QuotStr)
{
    EXPECT_EQ(QuotStr("O'Neil"), "'O''Neil'");
    // The value is trimmed before quoting, and both an empty and a null string give an empty
    // literal, not NULL.
    EXPECT_EQ(QuotStr("  a "), "'a'");
    EXPECT_EQ(QuotStr(""), "''");
    EXPECT_EQ(QuotStr(QString()), "''");
}

TEST(Literals, QuotDateFollowsTheDialect)
{
    DbTestEnvironment env;
    const QDateTime afternoon(QDate(2024, 5, 17), QTime(14, 3, 9));
    const QDate day(2024, 5, 17);
    useDialect("SQLOLEDB.1");
    // A date without a time gets midnight appended; the text is year/month/day with 24-hour time
    // inside the dialect's quote.
    EXPECT_EQ(QuotDate(afternoon), "'2024/05/17 14:03:09'");
    EXPECT_EQ(QuotDate(day), "'2024/05/17 00:00:00'");
    // This key comes from the connection string's PostgreSQL, not from the provider.
    useDialect("PostgreSQL", "Provider=PostgreSQL;Host=x");
    EXPECT_EQ(QuotDate(afternoon), "'2024/05/17 14:03:09'");
    EXPECT_EQ(QuotDate("2024/05/17"), "'2024/05/17 00:00:00'");
    useDialect("Microsoft.Jet.OLEDB.4.0");
    EXPECT_EQ(QuotDate(afternoon), "#2024/05/17 14:03:09#");
    useDialect("MSDAORA.1");
    // Oracle wraps the same text in TO_DATE with a matching format mask instead of a plain quote.
    EXPECT_EQ(QuotDate(afternoon), "TO_DATE('2024/05/17 14:03:09','YYYY/MM/DD HH24:MI:SS')");
    useDialect("SQLite");
    // Under SQLite a date-only string stays date-only, unlike the PostgreSQL case above, which
    // appended midnight.
    EXPECT_EQ(QuotDate("2024/05/17"), "'2024/05/17'");
    EXPECT_EQ(QuotDate(afternoon), "'2024/05/17 14:03:09'");
    // Empty text, an impossible day such as February 30, and a null variant all give the bare NULL
    // keyword.
    EXPECT_EQ(QuotDate(""), "NULL");
    EXPECT_EQ(QuotDate("2024/02/30"), "NULL");
    EXPECT_EQ(QuotDate(QVariant()), "NULL");
}

TEST(Literals, DBDateDispByCalendar)
{
    DbTestEnvironment env;
    const struct {
        const char* calendar;
        const char* sep;
        QDate date;
        const char* expected;
    } cases[] = {
        {"YYYY/MM/DD", "/", QDate(2024, 5, 17), "2024/05/17"},
        {"YYYY/MM/DD", "-", QDate(2024, 5, 17), "2024-05-17"},
        {"YY/MM/DD", "/", QDate(2024, 5, 17), "24/05/17"},
        {"CC/MM/DD", "/", QDate(2024, 5, 17), "113/05/17"},
        {"CC/MM/DD", "/", QDate(2009, 1, 5), "98/01/05"},
        {"CCMMDD", "/", QDate(2024, 5, 17), "1130517"},
        {"YYMMDD", "/", QDate(2024, 5, 17), "240517"},
        {"YYYY/MM", "-", QDate(2024, 5, 17), "2024/05"},
        {"DD.MM.YYYY", "/", QDate(2024, 5, 17), "17.05.2024"},
    };
    // Calendar and DateSep are process globals, and each case sets both. CC years are the year
    // minus 1911, so 2024 shows as 113 and 2009 as 98. The separator replaces the slashes of
    // YYYY/MM/DD but not those of YYYY/MM.
    for (const auto& c : cases) {
        Calendar = QString::fromLatin1(c.calendar);
        DateSep = QString::fromLatin1(c.sep);
        EXPECT_EQ(DBDateDisp(c.date), c.expected) << c.calendar;
    }
    // The default calendar is restored so the mixed-input checks below read year/month/day.
    Calendar = QStringLiteral("YYYY/MM/DD");
    DateSep = QStringLiteral("/");
    // The time part of a datetime or a date-time string is dropped; unparsable or null input gives
    // an empty string.
    EXPECT_EQ(DBDateDisp(QDateTime(QDate(2024, 5, 17), QTime(23, 59))), "2024/05/17");
    EXPECT_EQ(DBDateDisp("2024/05/17 08:00:00"), "2024/05/17");
    EXPECT_EQ(DBDateDisp("not a date"), "");
    EXPECT_EQ(DBDateDisp(QVariant()), "");
}

TEST(Literals, DBDateSaveByCalendar)
{
    DbTestEnvironment env;
    const struct {
        const char* calendar;
        const char* typed;
        const char* expected;
    } cases[] = {
        {"CC/MM/DD", "93/05/17", "2004/05/17"},
        {"CC/MM/DD", "93/02/30", ""},
        {"CC/MM/DD", "-0/01/01", ""},
        {"CC/MM/DD", "+0/01/01", ""},
        {"CC/MM/DD", "ab/01/01", ""},
        // The display of a date always reads back, three-digit ROC years and digit runs included.
        {"CC/MM/DD", "113/05/17", "2024/05/17"},
        {"CC/MM/DD", "113/02/30", ""},
        {"CCMMDD", "1100305", "2021/03/05"},
        {"YYYY/MM/DD", "2024/05/17", "2024/05/17"},
        {"YYYY/MM/DD", "2024/5/17", ""},
        {"YYYY/MM/DD", " 2024/5/17", "2024/5/17"},
        {"YYYY/MM/DD", "2024/13/01", ""},
        {"YY/MM/DD", "24/05/17", "2024/05/17"},
        {"YYMMDD", "240517", "2024/05/17"},
        {"YYYY/MM", "2024/05", ""},
        {"YY/MM/DD", "", ""},
    };
    // Only Calendar is set per case. CC input is converted by adding 1911, so 93 becomes 2004.
    // Impossible days, signed or non-digit years, and the year-month form all give an empty
    // string.
    for (const auto& c : cases) {
        Calendar = QString::fromLatin1(c.calendar);
        EXPECT_EQ(DBDateSave(QString::fromLatin1(c.typed)), c.expected) << c.calendar << " " << c.typed;
    }
    // Rejected input returns empty text without raising a message box.
    EXPECT_TRUE(env.ui().boxes.isEmpty());
}

TEST(Encrypt, IsItsOwnInverseAndTakesItsKeyFromTheSettings)
{
    DbTestEnvironment env;
    // With a fresh private store, the key falls back to handover::DefaultKey.
    EXPECT_EQ(PasswordKey(), handover::DefaultKey);
    const QString scrambled = Encrypt(QStringLiteral("dpx-Secret1"), PasswordKey());
    EXPECT_NE(scrambled, "dpx-Secret1");
    EXPECT_EQ(Encrypt(scrambled, PasswordKey()), "dpx-Secret1");
    // Empty text stays empty. The key repeats per character: in "AB" with key "A", 'A' XOR 'A' is
    // 0 and 'B' (0x42) XOR 'A' (0x41) is 3.
    EXPECT_EQ(Encrypt(QString(), PasswordKey()), "");
    // Same character and same key character give 0: the text keeps its length.
    EXPECT_EQ(Encrypt(QStringLiteral("AB"), QStringLiteral("A")), QString(QChar(0)) + QChar(3));

    // After the save, PasswordKey returns the stored key, so it is read from the store and not
    // kept from the earlier call.
    settings::save(handover::KitApp, handover::KeySection, handover::KeyName, QStringLiteral("K9x2Qa"));
    EXPECT_EQ(PasswordKey(), "K9x2Qa");

    // An empty key is reported rather than ignored: the result is empty and one box names Encrypt.
    EXPECT_EQ(Encrypt(QStringLiteral("abc"), QString()), "");
    ASSERT_EQ(env.ui().boxes.size(), 1);
    EXPECT_TRUE(env.ui().boxes[0].text.startsWith("處理程序: (Encrypt)"));
}

TEST(Encrypt, WorksOnTheCodePagesCodesAsTheSuitesOtherProgramsDo)
{
    DbTestEnvironment env;
    // 許 is B3 5C in CP950: its code XOR "I" touches the second byte only; "a" XOR "D" is "%".
    const QByteArray storedBySuite("\xB3\x15\x25", 3);
    const QString scrambled = Encrypt(QStringLiteral("許a"), QStringLiteral("IDMENU"));
    // encodeBytes turns the scrambled text back into code-page bytes, so the comparison is byte
    // for byte.
    EXPECT_EQ(cp950::encodeBytes(scrambled), storedBySuite);

    // Written by another program as a plain line of the store, read back and unscrambled.
    const QString file = settings::folder() + QStringLiteral("/ID_KIT.ini");
    // The folder is created before the file is written, since a fresh temporary store may not have
    // it.
    QDir().mkpath(settings::folder());
    QFile ini(file);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Raw CP950 bytes with CRLF endings are written directly, bypassing settings::save, as another
    // program would leave the line.
    ini.write("[DBPWD]\r\nDPX=" + storedBySuite + "\r\n");
    ini.close();
    EXPECT_EQ(Encrypt(settings::get(handover::KitApp, handover::PasswordSection, "DPX"), PasswordKey()),
              QStringLiteral("許a"));

    // Every password of the table survives scrambling, the store and unscrambling.
    for (const QString& password : {QStringLiteral("p;w'd\"{x}總部密碼"), QStringLiteral("IDMENU"),
                                    QStringLiteral("CDGOCX"), QStringLiteral("功蓋許 ")}) {
        // Each password makes a round trip through save and get, so quotes, semicolons, braces,
        // Chinese text and a trailing space must all survive the store.
        settings::save(handover::KitApp, handover::PasswordSection, "DPX", Encrypt(password, PasswordKey()));
        EXPECT_EQ(Encrypt(settings::get(handover::KitApp, handover::PasswordSection, "DPX"), PasswordKey()),
                  password);
    }
    EXPECT_TRUE(env.ui().boxes.isEmpty());
}
