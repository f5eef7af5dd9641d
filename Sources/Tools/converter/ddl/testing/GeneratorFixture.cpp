#include "ddl/testing/GeneratorFixture.h"

#include <filesystem>

namespace ddltest {

GeneratorWorld::GeneratorWorld()
{
    host.SetSession(session);
    host.SetCurrentObject(table);
    exporter->columns.push_back(std::make_shared<ColumnDescription>("id", "INTEGER"));
}

std::shared_ptr<CTableDDLGenerator> GeneratorWorld::MakeGenerator(std::shared_ptr<Table> forTable)
{
    return std::make_shared<CTableDDLGenerator>(&host, exporter, forTable ? forTable : table);
}

int GeneratorWorld::Generate(std::shared_ptr<CTableDDLGenerator> generator)
{
    if (!generator)
        generator = MakeGenerator();
    return generator->Generate(table, objects.begin(), objects.end());
}

std::string GeneratorWorld::Read(const std::string& file) const { return morvane::testing::readFile(dir / file); }

bool GeneratorWorld::Exists(const std::string& file) const { return std::filesystem::exists(dir / file); }

std::shared_ptr<Item> GeneratorWorld::Add(const std::string& kind, const std::string& script,
                                         const std::string& parent)
{
    auto item = MakeItem(kind, script, parent.empty() ? "public.orders" : parent);
    objects.push_back(item);
    return item;
}

} // namespace ddltest
