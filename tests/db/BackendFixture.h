#pragma once

#include "DbTestEnvironment.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>
#include <memory>

/** A test that runs on every backend: its environment and one fresh main database with small data. */
class BackendTest : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        DPX_REQUIRE_BACKEND(GetParam());
        env = std::make_unique<DbTestEnvironment>();
        db = std::make_unique<TestDatabase>(GetParam());
        db->fillSmallMain();
        db->openDBConn();
    }
    void TearDown() override
    {
        db.reset();
        env.reset();
    }
    bool serverBackend() const { return GetParam() != Backend::SQLite; }

    std::unique_ptr<DbTestEnvironment> env;
    std::unique_ptr<TestDatabase> db;
};
