/*
 * Checks a generated resource manager against the fixture files: look-up by number and by name,
 * byte-exact content, one shared instance and the error for anything not in the table.
 */
#include "resources/VQRuntimeTestRc/ResourceManager.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

std::string fixture(const char* name)
{
    return morvane::testing::readFile(std::string(MORVANE_FIXTURES_DIR) + "/runtime/resources/" + name);
}

TEST(BuiltInResources, AreFoundByNumberAndByName)
{
    auto& manager = VQRuntimeTestRc::ResourceManager::getInstance();
    EXPECT_EQ(manager.getResource(1u), fixture("sample.xml"));
    EXPECT_EQ(manager.getResource("res/Test/sample.xml"), fixture("sample.xml"));
    // Every byte is kept, NUL bytes included, and nothing is added.
    EXPECT_EQ(manager.getResource(7u), std::string("a\0b\xff\n\x01", 6));
    EXPECT_EQ(&manager, &VQRuntimeTestRc::ResourceManager::getInstance());
}

TEST(BuiltInResources, UnknownIdsAndNamesAreErrors)
{
    auto& manager = VQRuntimeTestRc::ResourceManager::getInstance();
    // Numbers are keys, not positions: 7 is found above although 2 is unknown.
    for (unsigned int id : {0u, 2u}) {
        try {
            manager.getResource(id);
            // Reached only when no exception came; it records the failure and lets the loop go on.
            ADD_FAILURE() << id;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "unknown resource id");
        }
    }
    // The variants differ from the real name by case, a trailing space, being empty and a "./"
    // prefix.
    for (const char* name : {"RES/Test/sample.xml", "res/Test/sample.xml ", "", "./res/Test/sample.xml"}) {
        try {
            manager.getResource(std::string_view(name));
            ADD_FAILURE() << name;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "unknown resource id");
        }
    }
}

} // namespace
