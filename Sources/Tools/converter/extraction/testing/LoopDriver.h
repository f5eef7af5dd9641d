// Test support of the extraction loops: a driver whose run state the test
// sets, model objects made in one line, and stand-ins for the export naming
// and the script translation that keep the loops' tests to the loops.
#pragma once

#include "reading/testing/ReadingFixture.h"

#include "objects/ObjectInfo.h"

#include <memory>
#include <string>
#include <vector>

namespace looptest {

using ObjectPtr = std::shared_ptr<IVQDBObjectInfo>;

class LoopDriver : public readingtest::ReadingDriver {
public:
    explicit LoopDriver(std::vector<std::string> args = {}) : ReadingDriver(std::move(args)) {}

    using Morvane::CheckDependencies;
    using Morvane::m_childConversion;
    using Morvane::m_conversionPass;
    using Morvane::m_currentObjectFullName;
    using Morvane::m_delimiter;
    using Morvane::m_importSystem;
    using Morvane::m_iniReader;
    using Morvane::m_isTestEnvNear;
    using Morvane::m_objectLists;
    using Morvane::m_outObjects;
    using Morvane::m_spCurrentObject;
    using Morvane::m_spTargetDB;
    using Morvane::m_spTranslatorInfo;
    using Morvane::m_statInfo;
    using Morvane::m_stmtDelimiter;
    using Morvane::m_traceMode;

    void SetStatementDelimiter(const char* text);

    // A stand-in for the export naming: schema.name of the object, or of its
    // table for a member.
    Vqe::U8CString GetOutTableName(std::shared_ptr<IVQDBObjectInfo> object, bool omitSchema,
                                   bool withSchema) const override;
    // A stand-in for the script translation: a name fragment becomes its
    // identifier texts joined by dots.
    Vqe::U8CString TranslateScript(const Vqe::U8CString& text) const override;
};

// A model object of that type name, schema and name.
ObjectPtr MakeObject(const std::string& xmlName, const std::string& schema, const std::string& name);
// from refers to to with the weight.
void Refer(const ObjectPtr& from, const ObjectPtr& to, int weight);
std::string Names(const VQDBObjectInfoList& list);

} // namespace looptest
