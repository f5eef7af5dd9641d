// The synonym list on the scripted driver API: the statement of each DBMS
// from the catalogue row, names written as identifiers.
#include "lists/others/SynonymList.h"
#include "lists/testing/ScriptedSession.h"

#include "queries/VQDBQueries.h"

#include "lists/testing/PresetBuilder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace VQDBTesting;

using VQDBTesting::PresetBuilder;

std::vector<std::string> Statements(DB_VERSION_INFO version, std::vector<ScriptedDatabaseApi::Row> rows)
{
    ScriptedSession s(version);
    s.session->SetQueryBuilder(std::make_unique<PresetBuilder>(
        "<QuerySet><Queries name=\"VQDB_QUERY_SYNONYMLIST\"><Query><body>SYNONYMS</body></Query></Queries></QuerySet>"));
    s.api->AddResult("SYNONYMS", {"s", "n", "schema", "object", "type", "server", "db"}, std::move(rows));
    auto list = std::make_shared<CODBCSynonymList>(s.session->WeakSelf());
    EXPECT_EQ(list->Load("", "", "%", true), 0) << s.LastError();
    std::vector<std::string> out;
    for (;;) {
        std::shared_ptr<IVQDBObjectInfo> item;
        const int rc = list->get_Next(item);
        if (rc != 0) {
            EXPECT_EQ(rc, 100);
            return out;
        }
        Vqe::U8CString xml;
        CVQDBOptionWrapper::GetParam(item, "BodyXML", xml);
        std::string text = xml.str();
        const std::size_t start = text.find('>', text.find("<Body")) + 1;
        text = text.substr(start, text.find("</Body>") - start);
        for (std::size_t at = text.find("&quot;"); at != std::string::npos; at = text.find("&quot;", at))
            text.replace(at, 6, "\"");
        out.push_back(text);
        auto synonym = item->cast<IVQDBSynonymInfo>();
        EXPECT_TRUE(synonym);
    }
}

TEST(SynonymList, StatementsPerDbms)
{
    EXPECT_EQ(Statements(Version(VQDB_DB_ORA, -1, 19), {{"A", "S1", "B   ", "T   "}, {"A", "odd syn", "B", "T"}}),
              (std::vector<std::string>{"CREATE SYNONYM A.S1 FOR B.T ;", "CREATE SYNONYM A.\"odd syn\" FOR B.T ;"}));
    EXPECT_EQ(Statements(Version(VQDB_DB_DB2, 0, 11), {{"A", "S1", "B", "T"}}),
              std::vector<std::string>{"CREATE ALIAS A.S1 FOR B.T "});
    EXPECT_EQ(Statements(Version(VQDB_DB_INFORMIX, -1, 14),
                         {{"a", "s1", "b", "t", "PUBLIC", "srv", "db"}, {"a", "s2", "b", "t", "PRIVATE", "", ""}}),
              (std::vector<std::string>{"CREATE  SYNONYM a.s1 FOR db@srv:b.t ", "CREATE PRIVATE SYNONYM a.s2 FOR b.t "}));
}

} // namespace
