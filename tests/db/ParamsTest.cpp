/*
 * Checks reading and writing of named parameters in xxPARAM on every backend, and InitDPX's
 * handling of the logo parameter. getParamValue returns true only for a non-empty value and leaves
 * its output untouched when no row matches. SetParamValue inserts a row the first time and updates
 * it on later calls. A failed read is written to the error log without a box, while a failed write
 * raises one.
 */
#include "BackendFixture.h"

#include "app/Config.h"
#include "app/globals.h"
#include "db/Connection.h"
#include "db/Params.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"

using ParamsTest = BackendTest;
INSTANTIATE_TEST_SUITE_P(Backends, ParamsTest, ::testing::ValuesIn(testdb::allBackends()), testdb::paramName);

TEST_P(ParamsTest, ReadsValuesNullsAndQuotedIds)
{
    db->insert("xxPARAM", {{"ParamID", "Empty"}, {"ParamValue", ""}});
    db->insert("xxPARAM", {{"ParamID", "Nothing"}, {"ParamValue", QVariant()}});
    db->insert("xxPARAM", {{"ParamID", "O'Neil"}, {"ParamValue", "引號"}});
    QString value = QStringLiteral("kept");
    // A missing id returns false and keeps the value; an empty or null value returns false but
    // clears it.
    EXPECT_FALSE(getParamValue("Missing", value));
    EXPECT_EQ(value, "kept");
    EXPECT_FALSE(getParamValue("Empty", value));
    EXPECT_EQ(value, "");
    value = QStringLiteral("kept");
    EXPECT_FALSE(getParamValue("Nothing", value));
    EXPECT_EQ(value, "");
    // The quote in the id must be escaped for the row to match.
    EXPECT_TRUE(getParamValue("O'Neil", value));
    EXPECT_EQ(value, "引號");
    // SqlText holds the last statement built, here the parameter select.
    EXPECT_TRUE(SqlText.startsWith("Select *  from xxPARAM WHERE ")) << SqlText.toStdString();
    EXPECT_EQ(env->errorRecords(), 0);
}

TEST_P(ParamsTest, SetInsertsThenUpdates)
{
    EXPECT_TRUE(SetParamValue("DPX703_HeadM1", "總部 '配送'"));
    auto rs = DBConn().openRecordSet(
        "select ParamValue, FileDate, UpdDate from xxPARAM where ParamID = 'DPX703_HeadM1'");
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->text(0), "總部 '配送'");
    // The insert stamps FileDate and leaves UpdDate null; the second call updates the same row and
    // then sets UpdDate.
    EXPECT_FALSE(rs->isNull(1));
    EXPECT_TRUE(rs->isNull(2));
    rs.reset();
    EXPECT_TRUE(SetParamValue("DPX703_HeadM1", "second"));
    rs = DBConn().openRecordSet(
        "select count(*) , max(ParamValue) from xxPARAM where ParamID = 'DPX703_HeadM1'");
    EXPECT_EQ(rs->value(0).toInt(), 1);
    EXPECT_EQ(rs->text(1), "second");
    rs = DBConn().openRecordSet("select UpdDate from xxPARAM where ParamID = 'DPX703_HeadM1'");
    EXPECT_FALSE(rs->isNull(0));
}

TEST_P(ParamsTest, PostgreSqlReadsIdsUpperCasedButWritesThemAsGiven)
{
    db->insert("xxPARAM", {{"ParamID", "StoreID"}, {"ParamValue", "S01"}});
    QString value;
    // Whether the lower-case id finds StoreID depends on serverBackend(). The write finds no row
    // under its own spelling and inserts one, so the case-insensitive count is 2.
    EXPECT_EQ(getParamValue("storeid", value), serverBackend());
    ASSERT_TRUE(SetParamValue("storeid", "S02"));
    auto rs = DBConn().openRecordSet("select count(*) from xxPARAM where upper(ParamID) = 'STOREID'");
    EXPECT_EQ(rs->value(0).toInt(), 2);
}

TEST_P(ParamsTest, InitDPXPutsTheLogoIntoTheDatFolder)
{
    LogoFile = QStringLiteral("/ini/logo.png");
    InitDPX();
    // A non-empty LogoFile parameter makes InitDPX point the global at logo.bmp in the DAT folder;
    // once the parameter is blank, the global keeps the value set before the call.
    EXPECT_EQ(LogoFile, app::datFolder() + "logo.bmp");
    db->exec("update xxPARAM set ParamValue = '' where ParamID = 'LogoFile'");
    LogoFile = QStringLiteral("/ini/logo.png");
    InitDPX();
    EXPECT_EQ(LogoFile, "/ini/logo.png");
}

TEST_P(ParamsTest, DatabaseFailuresAreSilentForTheReaderAndBoxedForTheWriter)
{
    // With the table gone, both routines fail.
    db->exec("DROP TABLE xxPARAM");
    QString value;
    EXPECT_FALSE(getParamValue("LogoFile", value));
    EXPECT_TRUE(env->ui().boxes.isEmpty());
    // The reader leaves exactly one error record that names it, and no box.
    EXPECT_EQ(env->errorRecords(), 1);
    EXPECT_TRUE(env->errorLog().contains("處理程序: (getParamValue)"));
    EXPECT_FALSE(SetParamValue("x", "y"));
    ASSERT_EQ(env->ui().boxes.size(), 1);
    EXPECT_TRUE(env->ui().boxes[0].text.startsWith("處理程序: (SetParamValue)"));
}
