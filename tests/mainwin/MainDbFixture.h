/*
 * Shared fixture for main-window tests that need a database, parameterised by backend. SetUp
 * builds the installation, the date-format globals, the settings directory, the recording UI and a
 * filled, opened database, in that order; TearDown releases them in reverse order.
 */
#pragma once

#include "SettingsFixture.h"
#include "app/globals.h"
#include "support/Installation.h"
#include "support/RecordingUi.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>
#include <memory>

/** A throw-away installation and settings store, a recording UI and a small main database as
    DBConn, on one backend. */
class MainDbTest : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        DPX_REQUIRE_BACKEND(GetParam());
        installation = std::make_unique<Installation>();
        /* The date globals are set for every test so that dates read and print as YYYY/MM/DD with
           slashes, for example 2021/03/05. */
        Calendar = QStringLiteral("YYYY/MM/DD");
        DateSep = QStringLiteral("/");
        settingsDir = std::make_unique<ScopedSettingsDir>();
        recording = std::make_unique<ScopedRecordingUi>();
        db = std::make_unique<TestDatabase>(GetParam());
        db->fillSmallMain();
        db->openDBConn();
    }
    void TearDown() override
    {
        db.reset();
        recording.reset();
        settingsDir.reset();
        installation.reset();
    }
    /* Reaches the RecordingUi through the scoped object that installs it; it is valid only between
       SetUp and TearDown. */
    RecordingUi& recorded() { return **recording; }

    std::unique_ptr<Installation> installation;
    std::unique_ptr<ScopedSettingsDir> settingsDir;
    std::unique_ptr<ScopedRecordingUi> recording;
    std::unique_ptr<TestDatabase> db;
};
