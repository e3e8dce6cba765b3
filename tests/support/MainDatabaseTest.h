#pragma once

#include "app/Selection.h"
#include "support/Installation.h"
#include "support/RecordingNotifier.h"
#include "support/RecordingUi.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>
#include <memory>

/**
 * A command test on one backend: an installation with its configuration read, a fresh main
 * database with the small chain as DBConn, recorded boxes and messages, and the clerk's
 * selection of stores S01 and S02 on 2026/12/01.
 */
class MainDatabaseTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    void TearDown() override;

    /** One MATORDER line. */
    void order(const QString& store, const QString& orderNo, const QString& mat, double qty,
               const QString& date = QStringLiteral("2026/12/01"), const QString& remark = QString(),
               double price = 0);

    std::unique_ptr<Installation> inst;
    std::unique_ptr<TestDatabase> db;
    ScopedRecordingUi ui;
    RecordingNotifier notifier;
    Selection sel;
};
