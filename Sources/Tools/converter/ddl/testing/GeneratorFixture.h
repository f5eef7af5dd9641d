// A table with its exporter, objects and a driver with known settings, for
// the generator's tests.
#pragma once

#include "ddl/generator/CTableDDLGenerator.h"
#include "ddl/testing/DdlTestHost.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace ddltest {

// A table, its exporter and objects, and a driver with known settings.
class GeneratorWorld {
public:
    GeneratorWorld();

    // The generator for `table` (the fixture's table by default).
    std::shared_ptr<CTableDDLGenerator> MakeGenerator(std::shared_ptr<Table> forTable = {});
    int Generate(std::shared_ptr<CTableDDLGenerator> generator = {});
    std::string Read(const std::string& file) const;
    bool Exists(const std::string& file) const;
    std::shared_ptr<Item> Add(const std::string& kind, const std::string& script, const std::string& parent = {});

    morvane::testing::TempDir dir;
    Host host{dir.path()};
    std::shared_ptr<Session> session = std::make_shared<Session>();
    std::shared_ptr<Exporter> exporter = std::make_shared<Exporter>();
    std::shared_ptr<Table> table = MakeTable("public", "orders");
    VQDBObjectInfoList objects;
};

class GeneratorTest : public ::testing::Test, public GeneratorWorld {};

} // namespace ddltest
