// The resources built into the plug-in: numbers, names and the fixed texts.
#include "resources/VQDBOdbcRc/ResourceManager.h"

#include <gtest/gtest.h>

#include <libxml/parser.h>

#include <stdexcept>

using VQDBOdbcRc::ResourceManager;

TEST(QueryResources, NumbersAndNames)
{
    const auto& rm = ResourceManager::getInstance();
    EXPECT_EQ(rm.getResource(33u), rm.getResource(38u));
    EXPECT_EQ(rm.getResource("res/queries/vPostgres.xml"), rm.getResource("res/queries/Greenplum.xml"));
    EXPECT_EQ(rm.getResource(22u), rm.getResource("res/queries/All.xml"));
    EXPECT_EQ(rm.getResource(39u), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<QuerySet>\n</QuerySet>");
    for (unsigned bad : {0u, 41u})
        EXPECT_THROW(rm.getResource(bad), std::runtime_error) << bad;
    EXPECT_THROW(rm.getResource("res/queries/oracle.xml"), std::runtime_error);
}

TEST(QueryResources, EveryResourceIsWellFormedXml)
{
    for (unsigned id = 1; id <= 40; ++id) {
        const std::string text = ResourceManager::getInstance().getResource(id);
        xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "r.xml", nullptr, XML_PARSE_NONET);
        EXPECT_NE(doc, nullptr) << id;
        xmlFreeDoc(doc);
    }
}
