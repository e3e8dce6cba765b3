/*
 * Fills a StartupStages value with lambdas that call this floor's start-up functions, so the
 * caller can run each stage without knowing them.
 */
#include "db/DatabaseStages.h"

#include "db/Connection.h"
#include "db/HandOver.h"
#include "db/MsgCatalogue.h"
#include "db/Params.h"
#include "db/Rights.h"

StartupStages databaseStartupStages()
{
    StartupStages stages;
    stages.initMsgDB = [] { InitMsgDB(); };
    stages.initConnection = [] {
        // A connection failure that leaves the program running still counts as passed; only
        // programEnds stops the start.
        bool programEnds = false;
        basADODB_InitGCNT(&programEnds);
        return !programEnds;
    };
    stages.initDPX = [] { InitDPX(); };
    stages.setRight = [](const QString& programName, QString& reason, QObject* mainForm) {
        return SetRight(programName, reason, mainForm);
    };
    stages.localMsg = [](const QString& messageId) { return LocalMsg(messageId); };
    stages.spendHandOver = [] { handover::take(); };
    return stages;
}
