#pragma once

#include "app/Config.h"
#include "app/Selection.h"
#include "support/Installation.h"
#include "support/RecordingNotifier.h"
#include "support/RecordingUi.h"
#include "support/TestDatabases.h"
#include "worksheet/WorksheetModel.h"

#include <gtest/gtest.h>
#include <memory>

/** One fresh main database with the small chain per backend, an installation and recorders. */
class WorksheetTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        DPX_REQUIRE_BACKEND(GetParam());
        inst = std::make_unique<Installation>();
        InitGlobal();
        db = std::make_unique<TestDatabase>(GetParam());
        db->fillSmallMain();
        db->openDBConn();
        sel.orderDate = QStringLiteral("2026/12/01");
        sel.stores = {QStringLiteral("S01"), QStringLiteral("S02")};
    }
    void TearDown() override
    {
        db.reset();
        inst.reset();
    }

    void order(const QString& store, const QString& orderNo, const QString& mat, double qty,
               const QString& date = QStringLiteral("2026/12/01"), const QString& remark = QString(),
               double price = 0)
    {
        db->insert(QStringLiteral("MATORDER"), {{"StoreID", store},
                                                {"OrderDate", date},
                                                {"OrderNo", orderNo},
                                                {"MatName", mat},
                                                {"Qty", qty},
                                                {"MatPrice", price},
                                                {"Remark", remark}});
    }
    /** Rows of MATORDER as "store|orderNo|mat|qty|price|matNo", ordered. */
    QStringList saved(const QString& where = QStringLiteral("left(OrderNo,3) = 'DPX'"));

    std::unique_ptr<Installation> inst;
    std::unique_ptr<TestDatabase> db;
    ScopedRecordingUi ui;
    RecordingNotifier notifier;
    Selection sel;
    WorksheetModel sheet;
};
