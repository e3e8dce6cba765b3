/*
 * Tests the message catalogue: InitMsgDB opens it in the installation's bin folder, IDMSG.MDB by
 * default or the file the settings' IDMSG entry names, and LocalMsg and IDMSG look texts up by id
 * and fill the %%1 to %%3 placeholders.
 */
#include "DbTestEnvironment.h"

#include "app/globals.h"
#include "db/MsgCatalogue.h"
#include "platform/DbConnection.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

TEST(Catalogue, MissingFileShowsOneBoxAndLookupsGiveEmptyTexts)
{
    DbTestEnvironment env;
    // With no file, one information box names the path; later lookups give empty texts, show no
    // further box, and each leaves an error record naming its function.
    EXPECT_FALSE(InitMsgDB());
    ASSERT_EQ(env.ui().boxes.size(), 1);
    EXPECT_EQ(env.ui().boxes[0].text, "Error Open MSGDB:" + env.installation().bin() + "/IDMSG.MDB");
    EXPECT_EQ(env.ui().boxes[0].icon, UiServices::Icon::Information);
    EXPECT_EQ(LocalMsg("ProgStopRun"), "");
    EXPECT_EQ(IDMSG("Connect_IDMENU_Fail"), "");
    EXPECT_EQ(env.ui().boxes.size(), 1);
    EXPECT_EQ(env.errorRecords(), 2);
    EXPECT_TRUE(env.errorLog().contains("處理程序: (LocalMsg)"));
    EXPECT_TRUE(env.errorLog().contains("處理程序: (IDMSG)"));
}

TEST(Catalogue, LooksTextsUpAndFillsPlaceHolders)
{
    DbTestEnvironment env(QStringLiteral("[PARAM]\nIDMSG=MSG.DB\n"));
    testdb::writeCatalogue(env.installation().bin() + "/MSG.DB");
    ASSERT_TRUE(InitMsgDB());
    EXPECT_EQ(LocalMsg("ProgStopRun"), "程式停止執行!");
    // An unknown id gives the id itself back, and an id holding a quote is looked up without
    // breaking the query.
    EXPECT_EQ(LocalMsg("NoSuchId"), "NoSuchId");
    EXPECT_EQ(LocalMsg("O'Brien"), "O'Brien");
    EXPECT_EQ(env.errorRecords(), 0);
}

TEST(Catalogue, PlaceHoldersNeedTheParametersBeforeThem)
{
    DbTestEnvironment env;
    const QString path = env.installation().bin() + "/IDMSG.MDB";
    testdb::writeCatalogue(path, false);
    {
        DbConnection connection;
        connection.setConnectionString("Provider=SQLite;Data Source=" + path);
        connection.open();
        connection.execute("INSERT INTO Msg (MsgID, MsgText) VALUES ('T', '%%1-%%2-%%3/%%1-%%2-%%3')");
    }
    ASSERT_TRUE(InitMsgDB());
    EXPECT_EQ(LocalMsg("T"), "%%1-%%2-%%3/%%1-%%2-%%3");
    // Each placeholder is filled at every place it appears, in order, only while the parameters
    // run unbroken: a null second parameter stops the filling after %%1, while an empty one still
    // fills its placeholder with nothing.
    EXPECT_EQ(LocalMsg("T", "a"), "a-%%2-%%3/a-%%2-%%3");
    EXPECT_EQ(LocalMsg("T", "a", "b", "c"), "a-b-c/a-b-c");
    EXPECT_EQ(LocalMsg("T", "a", QString(), "c"), "a-%%2-%%3/a-%%2-%%3");
    EXPECT_EQ(IDMSG("T", "", "b"), "-b-%%3/-b-%%3");
}
