// A translator whose answers a test sets: the result of Translate, the
// target tree it hands back and the description of its last error. With it
// the converter object (compiled into the test) meets the answers the rule
// sets of the tests never give: an empty tree, a tree that is no XML, a
// termination, a very long error text.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "interfaces/IVQDBSQLTranslator.h"
#include "plugin/ConverterErrorInfo.h"
#include "plugin/VQDBSQLConverter.h"

namespace converter::testing {

class ScriptedTranslator : public IVQDBSQLTranslator {
public:
    int set_TranslatorStartStageNumber(std::int64_t) override { return 0; }
    int set_TranslatorDevelopmentMode(bool) override { return 0; }
    int set_TranslatorParseOnlyMode(bool) override { return 0; }
    int set_QueryName(const char*) override { return 0; }
    int set_StatFlag(std::uint16_t) override { return 0; }
    int set_TraceMode(bool) override { return 0; }
    int set_OutputFolder(const char*) override { return 0; }
    int set_InputFolder(const char*) override { return 0; }
    int set_ExecuteFolder(const char*) override { return 0; }
    int set_AbsoluteInputFolder(const Vqe::U8CString&) override { return 0; }
    int set_BuildVersion(const Vqe::U8CString&) override { return 0; }
    int set_ConvertingFilePath(const Vqe::U8CString&) override { return 0; }
    int set_NamesKeeper(NamesKeeper*) override { return 0; }
    int set_DevelopmentFolder(const char*) override { return 0; }
    int set_PatternsLogFileName(const char*) override { return 0; }
    int set_ObjectLogName(const char*) override { return 0; }
    int set_ObjectId(std::int32_t) override { return 0; }
    Vqe::U8CString get_XmlSourceFileName() override { return {}; }
    Vqe::U8CString get_XmlTargetFileName() override { return {}; }
    int set_IniFilePath(const Vqe::U8CString& path) override
    {
        iniFilePath = path.str();
        return 0;
    }
    int set_Log(std::shared_ptr<ILog>) override { return 0; }
    int set_Profiler(std::shared_ptr<IProfiler>) override { return 0; }
    int set_SourceDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2>) override { return sourceResult; }
    int set_TargetDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2>) override { return targetResult; }
    int get_SourceDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2>&) override { return 0; }
    int get_TargetDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2>&) override { return 0; }
    int set_ProcessManager(void*) override { return 0; }
    int Init(const char*) override { return initResult; }
    int Save() override { return 0; }
    int set_UsingXSLT(std::uint64_t) override { return 0; }
    int reset_UsingXSLT() override { return 0; }
    int set_SourceSQLTree(const Vqe::U8CString& tree) override
    {
        sourceTree = tree.str();
        return 0;
    }
    int get_TargetSQLTree(Vqe::U8CString& tree) override
    {
        tree = targetTree.c_str();
        return 0;
    }
    int Translate(VQDBTranslatorProgressCallback callback, void* parameter) override
    {
        ++translations;
        lastCallback = callback;
        lastParameter = parameter;
        if (!echo)
            return translateResult;
        // The first of the failures whose mark the tree holds answers.
        for (const auto& [mark, result] : failures)
            if (sourceTree.find(mark) != std::string::npos)
                return result;
        std::string lines;
        static const std::string kLine = " line=\"";
        for (std::size_t at = sourceTree.find(kLine); at != std::string::npos; at = sourceTree.find(kLine, at + 1)) {
            const std::string line =
                sourceTree.substr(at + kLine.size(), sourceTree.find('"', at + kLine.size()) - at - kLine.size());
            lines += flagEach ? "<unconverted_statement line=\"" + line + "\">-- " + line + "</unconverted_statement>"
                              : line + ";";
        }
        targetTree = "<SQL><script_statements>" + lines + "</script_statements></SQL>";
        return 0;
    }
    // Translators beside this one, where `siblings` says so, answer as it
    // does (each its own trees).
    std::shared_ptr<IVQDBSQLTranslator> MakeSibling() override
    {
        if (!siblings)
            return nullptr;
        auto sibling = std::make_shared<ScriptedTranslator>();
        sibling->echo = echo;
        sibling->flagEach = flagEach;
        sibling->failures = failures;
        sibling->description = description;
        return sibling;
    }
    int set_Parser(std::shared_ptr<IVQDBSQLParser>) override { return 0; }
    std::shared_ptr<UndefinedTokens> GetUndefinesTokens() override { return {}; }
    int AddParameter(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) override { return 7; }
    int SetParameterInContext(const Vqe::U8CString&, const Vqe::U8CString&) override { return 0; }
    int get_LastError(std::shared_ptr<IVQDBErrorInfo>& error) override
    {
        error = std::make_shared<ConverterErrorInfo>(2, description.c_str(), nullptr, nullptr);
        return 0;
    }
    Vqe::U8CString GetPatternReport() override { return "<report/>"; }
    int get_ConversionReportLog(const Vqe::U8CString&, Vqe::U8CString& log) override
    {
        log = "log";
        return 0;
    }

    int sourceResult = 0, targetResult = 0, initResult = 0, translateResult = 0;
    std::string targetTree = "<SQL>translated</SQL>";
    std::string description = "translator says no";
    std::string sourceTree, iniFilePath;
    int translations = 0;
    // With `echo` a translation answers the lines its tree's tokens carry
    // ("3;4;"), or the result of the first failure whose mark it holds;
    // with `flagEach` too, each line as a statement the rules flagged
    // ("<unconverted_statement line="3">-- 3</unconverted_statement>").
    bool echo = false, siblings = false, flagEach = false;
    std::vector<std::pair<std::string, int>> failures;
    VQDBTranslatorProgressCallback lastCallback = nullptr;
    void* lastParameter = nullptr;
};

// The converter object with the scripted translator in place of the plug-in.
class ScriptedConverter : public CVQDBSQLConverter {
public:
    std::shared_ptr<ScriptedTranslator> translator = std::make_shared<ScriptedTranslator>();
    int loads = 0;

protected:
    std::shared_ptr<IVQDBSQLTranslator> LoadTranslator() override
    {
        ++loads;
        return translator;
    }
};

} // namespace converter::testing
