// The root of the per-target DDL and load-script writers. A writer appends
// to a command file's or shell script's text the client-tool commands that
// run one DDL script file of the table, or that load its data files. Each
// concrete writer lives in writers/<target>/ and binds itself to its row of
// the dispatch table (dispatch/WriterRegistry.h); the dispatch hands out
// function objects bound to these virtual operations.
#pragma once

#include "strings/U8CString.h"

#include <memory>

class IMorvaneInternal;
class IDataExporter;
class IVQDBTableInfo;

class IDataBaseDDLWriter {
public:
    IDataBaseDDLWriter(IMorvaneInternal* morvane, std::shared_ptr<const IDataExporter> exporter)
        : m_Morvane(morvane), m_spDataExporter(std::move(exporter))
    {
    }
    // 0, 1
    virtual ~IDataBaseDDLWriter() = default;
    // 2: when `announce` is set, first the phrase naming the client tool
    // and two line feeds (it completes the caller's "echo ... using " line),
    // then the commands that run <name><suffix>.sql. `number` is -1 from
    // every table-script caller.
    virtual void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                                int number) = 0;
    // 3: the tool phrase and the commands that load the table's data files.
    virtual void WriteLoadScript(Vqe::U8CString& script) = 0;

    // The options-file section of the writer's client tool; set by the
    // dispatch after construction, null unless its row names one.
    void SetTargetSection(const char* section) { m_szTargetSection = section; }
    const char* GetTargetSection() const { return m_szTargetSection; }

protected:
    IMorvaneInternal* m_Morvane;  // not owned
    std::shared_ptr<const IDataExporter> m_spDataExporter;
    const char* m_szTargetSection = nullptr;
};
