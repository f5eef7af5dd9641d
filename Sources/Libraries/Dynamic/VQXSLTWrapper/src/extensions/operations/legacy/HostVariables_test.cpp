// Host-variable and placeholder renaming through real transforms: names per
// converted file, the places a name may be replaced, the INTO lists of
// COBOL, the renaming document in its XML variable, and the way back from
// numbered markers to mapper placeholders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "access/CVQDBOptionWrapper.h"
#include "context/TransformContext.h"
#include "dbms/DBMSTypes.h"
#include "extensions/testing/TextCalls.h"

namespace xsltwrap {
namespace {

using Text = Vqe::U8CString;

struct Renaming {
    explicit Renaming(int64_t sourceDbms = VQDB_DB_COBOL, int64_t targetDbms = VQDB_DB_DB2)
        : source(testing::MakeDatabase(sourceDbms)), target(testing::MakeDatabase(targetDbms))
    {
        context.set_SourceDatabaseInfo(source);
        context.set_TargetDatabaseInfo(target);
    }
    std::string Call(const std::string& expression, const std::vector<std::string>& texts)
    {
        auto run = testing::RunTextCall(context, testing::TextCall{expression, texts});
        EXPECT_TRUE(run.ok) << run.logs;
        EXPECT_TRUE(run.xpathErrors.empty()) << expression;
        return run.output;
    }
    std::string Cobol(const std::string& text) { return Call("db:ReplaceCOBOLParameters($a)", {text}); }
    // The renaming document stored for the text: the number of nested
    // documents, then the old names and the new names in document order.
    std::string Document(const std::string& text)
    {
        const std::string doc = "db:GetVariableXML($a, 'XML_Params_for_string')";
        const int count = std::stoi(Call("count(" + doc + "//Param)", {text}));
        std::string olds, news;
        for (int i = 1; i <= count; ++i) {
            olds += Call("string((" + doc + "//Param)[" + std::to_string(i) + "]/@oldName)", {text});
            news += Call("string((" + doc + "//Param)[" + std::to_string(i) + "]/@newName)", {text});
        }
        return Call("string(count(" + doc + "/Params/Params))", {text}) + ":" + olds + ">" + news;
    }
    TransformContext context;
    std::shared_ptr<morvane::testing::TestDatabaseInfo> source, target;
};

TEST(ReplaceCOBOLParameters, OneNamePerReferenceAndFile) {
    Renaming r;
    const std::string first = "UPDATE T SET X = :A WHERE Y = :B";
    EXPECT_EQ(r.Cobol(first), "UPDATE T SET X = VQP_param0 WHERE Y = VQP_param1");
    EXPECT_EQ(r.Call("string(db:GetVariableXML($a, 'XML_Params_for_string')/Params/Param[1]/@oldName)", {first}), ":B");
    EXPECT_EQ(r.Call("string(db:GetVariableXML($a, 'XML_Params_for_string')/Params/Param[2]/@newName)", {first}),
              "VQP_param0");
    EXPECT_EQ(r.Cobol("DELETE FROM T WHERE Y = :B AND Z = :C"), "DELETE FROM T WHERE Y = VQP_param1 AND Z = VQP_param2");
    // Names given before are never given again.
    EXPECT_EQ(r.Cobol("X = :VQP_param5"), "X = :VQP_param5");
    // Characters of more than one byte before a reference.
    EXPECT_EQ(r.Cobol("X = '\xC3\xA9\xC3\xA9' AND Y = :D"), "X = '\xC3\xA9\xC3\xA9' AND Y = VQP_param3");
}

TEST(ReplaceCOBOLParameters, WhereANameIsReplaced) {
    Renaming r;
    EXPECT_EQ(r.Cobol("X = :A AND Y = ':A' AND Z = :A."), "X = VQP_param0 AND Y = ':A' AND Z = :A.");
    EXPECT_EQ(r.Cobol("(:A) :A;\n:A,:A\t*2 :A*2 :A"),
              "(VQP_param0) VQP_param0;\nVQP_param0,VQP_param0\t*2 VQP_param0*2 VQP_param0");
    // :AB is a reference of its own, and :A is not replaced inside it.
    EXPECT_EQ(r.Cobol("X = :AB + :A"), "X = VQP_param1 + VQP_param0");
    // Inside a comment for most targets, but not for Java.
    EXPECT_EQ(r.Cobol("/* :A */ X = :A"), "/* VQP_param0 */ X = VQP_param0");
    Renaming java(VQDB_DB_COBOL, VQDB_DB_JAVA);
    EXPECT_EQ(java.Cobol("/* :A */ X = :A"), "/* :A */ X = VQP_param0");
}

TEST(ReplaceCOBOLParameters, IndicatorsDataFlowNamesAndIntoLists) {
    Renaming r;
    const std::string indicator = "SELECT A INTO :A INDICATOR :B FROM T";
    EXPECT_EQ(r.Cobol(indicator), "SELECT A INTO VQP_param0 FROM T");
    // The INTO pass found a list of generated names only: its document is empty.
    EXPECT_EQ(r.Document(indicator), "1::AINDICATOR:B>VQP_param0");
    const std::string fetch = "FETCH C1 INTO X, Y";
    EXPECT_EQ(r.Cobol(fetch), "FETCH C1 INTO VQP_param1, VQP_param2");
    EXPECT_EQ(r.Document(fetch), "1:YX>VQP_param2VQP_param1");
    Renaming flow;
    CVQDBOptionWrapper::SetParam<Text>(flow.source, "DATAFLOW_ANALYSIS", Text("Yes"));
    EXPECT_EQ(flow.Cobol("X = :WS-TOTAL + :A INDICATOR :B"), "X = v_WS_TOTAL + v_A_v_B");
    // C sources: the INDICATOR keyword between any white space, no INTO pass.
    Renaming c(VQDB_DB_C, VQDB_DB_ORA);
    EXPECT_EQ(c.Cobol("FETCH C INTO :a  indicator  :b, X"), "FETCH C INTO VQP_param0, X");
}

TEST(ReplaceXMLParameters, PlaceholdersToMarkersAndBack) {
    Renaming r(VQDB_DB_JAVA, VQDB_DB_POSTGRESQL);
    const std::string mapped = r.Call("db:ReplaceXMLParameters($a, '1')", {"WHERE id = #{id} AND n = ${name} AND m = #{id}"});
    EXPECT_EQ(mapped, "WHERE id = ?0? AND n = ?1? AND m = ?0?");
    EXPECT_EQ(r.Call("db:ReplaceXMLParameters($a, '0')", {mapped + " AND k = ?7?"}),
              "WHERE id = #{id} AND n = ${name} AND m = #{id} AND k = ?7?");
    EXPECT_EQ(r.Call("db:ReplaceXMLParameters($a, '1')", {"x = #{list[]}"}), "x = ?2?");
}

TEST(ReplaceORACLEParameters, EveryReferenceAQuestionMark) {
    Renaming r;
    EXPECT_EQ(r.Call("db:ReplaceORACLEParameters($a)", {"X = :A INDICATOR :B"}), "X = ?");
    EXPECT_EQ(r.Call("db:ReplaceORACLEParameters($a)", {"VALUES (:A, :B)"}), "VALUES (?, ?)");
    EXPECT_EQ(r.Call("db:ReplaceORACLEParameters($a)", {"X = :WS-A.B:C"}), "X = ?");
    EXPECT_EQ(r.Call("db:ReplaceORACLEParameters($a)", {"no references"}), "no references");
}

} // namespace
} // namespace xsltwrap
