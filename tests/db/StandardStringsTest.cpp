/*
 * Checks, on each backend, that bound values and the literals QuotStr and QuotText build read back
 * unchanged for hostile texts, even on a PostgreSQL database whose default has
 * standard_conforming_strings off and in a session that switches the setting either way. It also
 * checks that MatTypeLiterals splits a quoted type list back into its texts, and that on a server
 * it refuses a plain literal whose backslash would read differently under the two settings. The
 * shift table keeping its rows shows that no text ran as SQL.
 */
#include "BackendFixture.h"

#include "app/globals.h"
#include "db/Connection.h"
#include "db/Literals.h"
#include "db/MatTypeLiterals.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "platform/Failure.h"

namespace
{
// Texts that a master-data editor could type, each read by a careless literal as SQL.
const QStringList HostileTexts{
    QStringLiteral("\\',0,0,'',null,null);DROP TABLE shift;--"),
    QStringLiteral("C:\\new\\table"),
    QStringLiteral("\\"),
    QStringLiteral("\\\\"),
    QStringLiteral("a\\'b"),
    QStringLiteral("'; DROP TABLE shift; --"),
    QStringLiteral("總部\\'"),
    QStringLiteral("E'x'"),
    QStringLiteral("$$;\\x41"),
    QStringLiteral("O'Neil"),
};

// Reads the session's current value, not the database default.
QString setting(DbConnection& connection)
{
    return connection.openRecordSet(QStringLiteral("SHOW standard_conforming_strings"))->text(0);
}

// The literal is pasted into the SQL text, so any escaping error changes the value read or runs
// extra statements.
QString readBack(DbConnection& connection, const QString& literal)
{
    const auto rs = connection.openRecordSet(QStringLiteral("SELECT ") + literal + QStringLiteral(" AS v"));
    return rs->text(0);
}
} // namespace

using StandardStringsTest = BackendTest;
INSTANTIATE_TEST_SUITE_P(Backends, StandardStringsTest, ::testing::ValuesIn(testdb::allBackends()),
                         testdb::paramName);

TEST_P(StandardStringsTest, LiteralsReadBackWhateverTheServerSetting)
{
    if (serverBackend()) {
        // An administrator's legal choice for the database: the old escaping strings.
        const QString name =
            db->connect()->openRecordSet(QStringLiteral("SELECT current_database()"))->text(0);
        // This must come before connect() below, because a database default is taken up only by
        // sessions opened after it.
        db->exec(QStringLiteral("ALTER DATABASE ") + name +
                 QStringLiteral(" SET standard_conforming_strings = off"));
    }
    auto connection = db->connect();
    if (serverBackend()) {
        // Confirms the database default really is off before checking that the new session still
        // reports on.
        ASSERT_EQ(connection
                      ->openRecordSet(
                          QStringLiteral("SELECT array_to_string(setconfig, ',') FROM pg_db_role_setting s "
                                         "JOIN pg_database d ON d.oid = s.setdatabase "
                                         "WHERE d.datname = current_database()"))
                      ->text(0),
                  "standard_conforming_strings=off");
        EXPECT_EQ(setting(*connection), "on") << "every connection reads quotes the standard way";
    }
    // The drivers escape bound values for the setting they met when connecting.
    for (const QString& text : HostileTexts)
        EXPECT_EQ(connection->openRecordSet(QStringLiteral("SELECT ? AS v"), text)->text(0), text)
            << text.toStdString();
    // Even a session that lost its setting (a pooled server connection) reads each literal back.
    for (const QString& settingNow : {QStringLiteral("off"), QStringLiteral("on")}) {
        // On SQLite nothing is set, and both passes read the same literals.
        if (serverBackend())
            connection->execute(QStringLiteral("SET standard_conforming_strings = ") + settingNow);
        for (const QString& text : HostileTexts)
            EXPECT_EQ(readBack(*connection, QuotStr(text)), text)
                << settingNow.toStdString() << " " << text.toStdString();
    }
    // Still two rows: none of the DROP TABLE texts ran.
    EXPECT_EQ(readBack(*connection, QStringLiteral("count(*) FROM shift")), "2");
}

TEST_P(StandardStringsTest, TypeListsAcceptOnlyWhatReadsTheSameEverywhere)
{
    for (const QString& text : HostileTexts) {
        const QString literal = QuotStr(text);
        // A type list of the quoted text and 'B' splits back into exactly those two texts.
        EXPECT_EQ(MatTypeLiterals::codes(literal + QStringLiteral(",'B'")), (QStringList{text, "B"}))
            << text.toStdString();
        EXPECT_EQ(MatTypeLiterals::requoted(literal), literal);
    }
    // A plain literal with a backslash is an escape on some PostgreSQL settings: refused there.
    const QString plain = QuotText(QStringLiteral("A\\"));
    if (serverBackend()) {
        EXPECT_THROW(MatTypeLiterals::codes(plain), Failure);
        // On a server the backslash form becomes an E'' literal: " A\'b " is trimmed, its
        // backslash doubled and its quote doubled, giving E'A\\''b'.
        EXPECT_EQ(QuotStr(QStringLiteral(" A\\'b ")), "E'A\\\\''b'");
    } else {
        EXPECT_EQ(MatTypeLiterals::codes(plain), QStringList{"A\\"});
        EXPECT_EQ(QuotStr(QStringLiteral(" A\\'b ")), "'A\\''b'");
    }
    // A named dialect overrides the connection's: SQLITE keeps the single backslash, PG_SQL
    // doubles it inside an E'' literal.
    EXPECT_EQ(QuotStr(QStringLiteral("A\\"), QStringLiteral("SQLITE")), "'A\\'");
    EXPECT_EQ(QuotStr(QStringLiteral("A\\"), QStringLiteral("PG_SQL")), "E'A\\\\'");
    // QuotText trims and doubles the quote but leaves the backslash single on every backend.
    EXPECT_EQ(QuotText(QStringLiteral(" O'Neil\\ ")), "'O''Neil\\'");
}
