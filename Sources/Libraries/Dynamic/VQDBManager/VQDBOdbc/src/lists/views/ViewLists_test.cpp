// The view list on the scripted driver API, for the DBMSs without a server
// here: every view completed with its own comments (DB2, SQL Server),
// Oracle materialized and plain views with their column lists, and DB2-for-i
// logical files with their source and key index.
#include "lists/views/ViewList.h"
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

// The patterns expand %1 and %2 from SchemaPattern and ObjectPattern, so each follow-up query gets
// a text of its own per view: for schema S and view V1 the column query becomes VIEWCOLS 'S' 'V1'.
// The tests pass these expanded texts to AddResult, so a body changed here must be changed there
// too.
const char* const kViewSet =
    "<QuerySet>"
    "<Queries name=\"VQDB_QUERY_VIEWLIST\"><Query withbody=\"true\"><body>VIEWS BODY</body></Query>"
    "<Query><body>VIEWS</body></Query></Queries>"
    "<Queries name=\"VQDB_QUERY_VIEWCOLUMNSLIST\"><Query><body>VIEWCOLS '%1' '%2'</body><Parameters>"
    "<param num=\"1\" name=\"SchemaPattern\"/><param num=\"2\" name=\"ObjectPattern\"/></Parameters></Query></Queries>"
    "<Queries name=\"VQDB_QUERY_COMMENTLIST\"><Query><body>COMMENTS '%1' '%2'</body><Parameters>"
    "<param num=\"1\" name=\"SchemaPattern\"/><param num=\"2\" name=\"ObjectPattern\"/></Parameters></Query></Queries>"
    "<Queries name=\"VQDB_QUERY_DB2_AS400_LOGICAL_TABLE\"><Query><body>LF SOURCE '%1' '%2'</body><Parameters>"
    "<param num=\"1\" name=\"SchemaPattern\"/><param num=\"2\" name=\"ObjectPattern\"/></Parameters></Query></Queries>"
    "<Queries name=\"VQDB_QUERY_DB2_AS400_LOGICAL_FILES_KEYS\"><Query><body>LF KEYS '%1' '%2'</body><Parameters>"
    "<param num=\"1\" name=\"SchemaPattern\"/><param num=\"2\" name=\"ObjectPattern\"/></Parameters></Query></Queries>"
    "</QuerySet>";

struct Views : ScriptedSession {
    explicit Views(DB_VERSION_INFO version) : ScriptedSession(version)
    {
        // The preset goes in before a list exists, so that the queries come from the set above and
        // not from the session's own builder.
        session->SetQueryBuilder(std::make_unique<PresetBuilder>(kViewSet));
    }
    // One view as the tests compare it: the body with its XML entities undone, and logical set
    // only where the LOGICAL_TABLE option is exactly Yes.
    struct Read {
        std::string name, body;
        bool logical = false;
    };
    std::vector<Read> ReadAll(const char* schema)
    {
        auto list = std::make_shared<CODBCViewList>(session->WeakSelf());
        EXPECT_EQ(list->Load("", schema, "%", true), 0) << LastError();
        std::vector<Read> out;
        for (;;) {
            std::shared_ptr<IVQDBObjectInfo> item;
            // 100 is the normal end of the list. Another nonzero code is reported as a failure,
            // but it still ends the loop and returns what was read so far.
            const int rc = list->get_Next(item);
            if (rc != 0) {
                EXPECT_EQ(rc, 100);
                return out;
            }
            Vqe::U8CString xml;
            CVQDBOptionWrapper::GetParam(item, "BodyXML", xml);
            std::string text = xml.str();
            // The search for '>' starts at the Body tag, so a tag written as "<Body >" is skipped
            // whole. With no Body element both searches give npos, start wraps round to 0 and the
            // complete document is returned, which then fails the comparison with a readable text.
            const std::size_t start = text.find('>', text.find("<Body")) + 1;
            text = text.substr(start, text.find("</Body>") - start);
            // The ampersand entity has to come last: "&amp;lt;" then ends as "&lt;" and not as
            // "<", so text that was escaped twice stays visible to the tests. After a replacement
            // the search goes on behind the new character, which keeps it from being read again.
            for (const auto& [entity, c] : std::vector<std::pair<std::string, std::string> >{
                     {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
                for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
                    text.replace(at, entity.size(), c);
            Vqe::U8CString logical;
            CVQDBOptionWrapper::GetParam(item, "LOGICAL_TABLE", logical);
            out.push_back({item->get_ObjectName().str(), text, logical == Vqe::U8CString("Yes")});
        }
    }
};

TEST(ViewLists, EveryDb2ViewGetsItsOwnCommentsEscapedOnce)
{
    Views s(Version(VQDB_DB_DB2, 0, 11));
    s.api->AddResult("VIEWS BODY", {"s", "n", "text", "line"},
                     {{"S", "V1", "CREATE VIEW S.V1 AS SELECT K FROM T", "1"},
                      {"S", "V2", "CREATE VIEW S.V2 AS SELECT 2 AS K FROM T", "1"}});
    // A null column stands for the view itself and gives COMMENT ON TABLE; the K row gives COMMENT
    // ON COLUMN S.V1.K. The quote in "it's k" must be doubled exactly once. V2 has a different
    // text, so a comment attached to the wrong view shows up in the bodies.
    s.api->AddResult("COMMENTS 'S' 'V1'", {"col", "text"}, {{std::nullopt, "c1"}, {"K", "it's k"}});
    s.api->AddResult("COMMENTS 'S' 'V2'", {"col", "text"}, {{std::nullopt, "second"}});
    const auto views = s.ReadAll("S");
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].body, "CREATE VIEW S.V1 AS SELECT K FROM T;\nCOMMENT ON TABLE S.V1 IS 'c1';\n"
                             "COMMENT ON COLUMN S.V1.K IS 'it''s k';\n");
    EXPECT_EQ(views[1].body, "CREATE VIEW S.V2 AS SELECT 2 AS K FROM T;\nCOMMENT ON TABLE S.V2 IS 'second';\n");

    // Comments off: the definitions alone.
    CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(s.session.get(), "CONVERT_COMMENTS", Vqe::U8CString("0"));
    // This load runs the same view query again on the same session, now with the option off.
    const auto plain = s.ReadAll("S");
    ASSERT_EQ(plain.size(), 2u);
    // The semicolon and line break after the definition belong to the comment statements, so they
    // disappear together with them.
    EXPECT_EQ(plain[0].body, "CREATE VIEW S.V1 AS SELECT K FROM T");
}

TEST(ViewLists, SqlServerCommentsBecomeOneExtendedPropertyPerRow)
{
    Views s(Version(VQDB_DB_MSSQL, -1, 15));
    s.api->AddResult("VIEWS BODY", {"s", "n", "text", "line"}, {{"dbo", "v", "CREATE VIEW dbo.v AS SELECT 1 AS k", "1"}});
    // Here the view's own comment has an empty column name, not a null one, and the rows also
    // bring schema, object and property name. The first row stops at the 'view' level; the second
    // adds 'column', N'k'. Each statement starts on a new line and no semicolon separates them,
    // unlike the DB2 form.
    s.api->AddResult("COMMENTS 'dbo' 'v'", {"col", "text", "schema", "object", "property"},
                     {{"", "the view's", "dbo", "v", "MS_Description"}, {"k", "key", "dbo", "v", "MS_Description"}});
    const auto views = s.ReadAll("dbo");
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].body, "CREATE VIEW dbo.v AS SELECT 1 AS k"
                             "\nEXECUTE sp_addextendedproperty 'MS_Description', N'the view''s', 'user', N'dbo', "
                             "'view', N'v'"
                             "\nEXECUTE sp_addextendedproperty 'MS_Description', N'key', 'user', N'dbo', 'view', "
                             "N'v', 'column', N'k'");
}

TEST(ViewLists, OracleMaterializedAndPlainViewsGetTheirHeads)
{
    Views s(Version(VQDB_DB_ORA, -1, 19));
    // A refresh method and mode make the view materialized: FAST and COMMIT become REFRESH FAST ON
    // COMMIT. V follows MV with nulls in both columns, so a clause carried over from the view
    // before would show in its head.
    s.api->AddResult("VIEWS BODY", {"owner", "name", "text", "line", "method", "mode"},
                     {{"S", "MV", "select a, b from t", "1", "FAST", "COMMIT"},
                      {"S", "V", "select \"low\" from t", "1", std::nullopt, std::nullopt},
                      {"S", "NOCOLS", "select 1 from dual", "1", std::nullopt, std::nullopt}});
    s.api->AddResult("VIEWCOLS 'S' 'MV'", {"pos", "name"}, {{"1", "A"}, {"2", "B"}});
    // Oracle folds unquoted names to upper case, so the lower-case low must be quoted in the head,
    // while A and B of MV stay bare. NOCOLS has no column result and gets a head without
    // parentheses.
    s.api->AddResult("VIEWCOLS 'S' 'V'", {"pos", "name"}, {{"1", "low"}});
    const auto views = s.ReadAll("S");
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views[0].body, "CREATE MATERIALIZED VIEW S.MV(A,B)\nREFRESH FAST ON COMMIT AS\nselect a, b from t\n;");
    EXPECT_EQ(views[1].body, "CREATE VIEW S.V(\"low\") AS\nselect \"low\" from t\n;");
    EXPECT_EQ(views[2].body, "CREATE VIEW S.NOCOLS AS\nselect 1 from dual\n;");
}

TEST(ViewLists, Db2ForILogicalFilesGetTheirSourceAndKeyIndex)
{
    DB_VERSION_INFO version = Version(VQDB_DB_DB2, 2, 7);
    version.minorVersion = 2;
    Views s(version);
    // The key index at the end of the logical file's body is asked for by this option.
    CVQDBOptionWrapper::SetOptSetParam<bool>(s.session.get(), "CONVERT_LF_KEYS", true);
    // LF is marked as logical and has no text of its own, so its body has to come from the source
    // query. V2 follows with mark 0 and must take the ordinary path with a rebuilt head; a mark
    // kept from LF would spoil it.
    s.api->AddResult("VIEWS BODY", {"s", "n", "text", "line", "logical", "x"},
                     {{"LIB", "LF", "", "1", "1", ""}, {"LIB", "V2", "SELECT 1 FROM X", "1", "0", ""}});
    // Trailing blanks are cut and ordinary rows are joined with a blank in front of each. The "--"
    // row stands on a line of its own, because a comment runs to the end of its line and would
    // otherwise swallow the key rows after it.
    s.api->AddResult("LF SOURCE 'LIB' 'LF'", {"srcdta"},
                     {{"R LFREC PFILE(PF)   "}, {"-- keyed on F1, F2"}, {"K F1 & more"}, {"K\tF2 <tab>"}});
    // Two key rows of one file become a single index over (F1, F2). It is created on LIB.PF, the
    // dependent file, and takes its name from the logical file: LF_idx.
    s.api->AddResult("LF KEYS 'LIB' 'LF'",
                     {"file_name", "lib_name", "lib_name_of_dependent_file", "dependent_file", "filed_name",
                      "filed_pos_in_key"},
                     {{"LF", "LIB", "LIB", "PF", "F1", "1"}, {"LF", "LIB", "LIB", "PF", "F2", "2"}});
    s.api->AddResult("VIEWCOLS 'LIB' 'V2'", {"pos", "name"}, {{"1", "ONE"}});
    s.api->AddResult("COMMENTS 'LIB' 'V2'", {"col", "text"}, {{std::nullopt, "v2"}});
    const auto views = s.ReadAll("LIB");
    ASSERT_EQ(views.size(), 2u);
    EXPECT_TRUE(views[0].logical);
    // The rows come back escaped as XML attributes, a tab as "&#x9;".
    EXPECT_EQ(views[0].body, " R LFREC PFILE(PF)\n-- keyed on F1, F2\n K F1 & more K\tF2 <tab>"
                             "\n\n--Key on logical file\nCREATE INDEX LF_idx ON LIB.PF (F1, F2)");
    EXPECT_FALSE(views[1].logical);
    EXPECT_EQ(views[1].body, "CREATE VIEW LIB.V2(ONE) AS\nSELECT 1 FROM X;\nCOMMENT ON TABLE LIB.V2 IS 'v2';\n");
}

} // namespace
