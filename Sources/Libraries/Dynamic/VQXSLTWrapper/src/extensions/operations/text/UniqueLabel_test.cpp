// Statement labels made unique within their routine through the source
// database's name registry.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "access/CVQDBOptionWrapper.h"
#include "context/TransformContext.h"
#include "database/VQDBDatabaseInfo.h"
#include "dbms/DBMSTypes.h"
#include "extensions/Extensions.h"
#include "extensions/testing/TextCalls.h"
#include "names/converter/NormalizeName.h"
#include "objects/ObjectInfo.h"

namespace xsltwrap {
namespace {

DB_VERSION_INFO Version(int64_t type, int64_t subType = 0)
{
    DB_VERSION_INFO v{};
    v.dbmsType = type;
    v.dbmsSubType = subType;
    v.majorVersion = 12;
    return v;
}

struct LabelConversion {
    LabelConversion(int64_t source, int64_t target)
        : sourceInfo(std::make_shared<CVQDBDatabaseInfo>(Version(source))),
          targetInfo(std::make_shared<CVQDBDatabaseInfo>(Version(target)))
    {
        CNormalizeName* names = sourceInfo->GetIdentifierConverter();
        names->Init(sourceInfo, targetInfo);
        names->SetTranslateRules(true, "", true, "", true, false, "", false, "", "", 0, 0, 0, "v_");
        context.set_SourceDatabaseInfo(sourceInfo);
        context.set_TargetDatabaseInfo(targetInfo);
    }
    // The registry holds its databases, and the source holds the registry.
    ~LabelConversion()
    {
        sourceInfo->GetIdentifierConverter()->SetSource(nullptr);
        sourceInfo->GetIdentifierConverter()->SetTarget(nullptr);
    }
    std::string Label(const std::string& label, const std::string& scope)
    {
        auto run = testing::RunTextCall(context, testing::TextCall{"db:MakeUniqueLabel($a, $b)", {label, scope}});
        EXPECT_TRUE(run.ok) << run.logs << run.traces;
        traces = run.traces;
        return run.output;
    }
    TransformContext context;
    std::shared_ptr<CVQDBDatabaseInfo> sourceInfo, targetInfo;
    std::string traces;
};

TEST(UniqueLabel, NumberedWithinItsRoutineOnly) {
    LabelConversion c(VQDB_DB_MSSQL, VQDB_DB_ORA);
    const std::string first = c.Label("again", "dbo.proc1");
    EXPECT_FALSE(first.empty());
    EXPECT_NE(c.traces.find("\nMakeUniqueLabel source: dbo.proc1.again\n"), std::string::npos) << c.traces;
    EXPECT_NE(c.traces.find("\nMakeUniqueLabel result: " + first), std::string::npos) << c.traces;
    const std::string second = c.Label("again", "dbo.proc1");
    EXPECT_NE(second, first);
    EXPECT_EQ(second, first + "2");
    // Another routine's labels are not affected.
    EXPECT_EQ(c.Label("again", "dbo.proc2"), first);
    EXPECT_EQ(c.Label("again", "proc3"), first);
}

TEST(UniqueLabel, ScriptsCarryTheirObjectIdInTheScope) {
    LabelConversion c(VQDB_DB_MSSQL, VQDB_DB_ORA);
    auto script = std::make_shared<CPlainObjectInfo>();
    CVQDBOptionWrapper::SetParam<Vqe::U8CString>(script, "XMLName", Vqe::U8CString("Script"));
    c.sourceInfo->set_ObjectId(5, script);
    c.context.m_nObjectId = 5;
    const std::string first = c.Label("l1", "dbo.batch");
    EXPECT_NE(c.traces.find("source: dbo.batch5.l1"), std::string::npos) << c.traces;
    c.context.m_nObjectId = 6;
    auto other = std::make_shared<CPlainObjectInfo>();
    CVQDBOptionWrapper::SetParam<Vqe::U8CString>(other, "XMLName", Vqe::U8CString("Script"));
    c.sourceInfo->set_ObjectId(6, other);
    EXPECT_EQ(c.Label("l1", "dbo.batch"), first); // another script: no clash
}

TEST(UniqueLabel, HiRDBQuotesDottedParts) {
    LabelConversion c(VQDB_DB_MSSQL, VQDB_DB_HIRDB);
    c.Label("a.b", "dbo.proc");
    EXPECT_NE(c.traces.find("MakeUniqueLabel target: "), std::string::npos) << c.traces;
    EXPECT_NE(c.traces.find("\"a.b\""), std::string::npos) << c.traces;
}

} // namespace
} // namespace xsltwrap
