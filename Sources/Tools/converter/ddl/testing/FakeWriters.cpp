#include "ddl/testing/FakeWriters.h"

#include "ddl/files/ScriptText.h"
#include "interfaces/IMorvaneInternal.h"

namespace ddltest {
namespace {

class Writer : public IDataBaseDDLWriter {
public:
    Writer(IMorvaneInternal* morvane, std::string tool, std::string runner, std::string loader, bool shell,
           FakeWriterLog* log)
        : IDataBaseDDLWriter(morvane, nullptr), tool_(std::move(tool)), runner_(std::move(runner)),
          loader_(std::move(loader)), shell_(shell), log_(log)
    {
        ++log_->made;
    }
    ~Writer() override { ++log_->destroyed; }

    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce, int) override
    {
        if (announce)
            script += (tool_ + "\n\n").c_str();
        script += (runner_ + " " + Quote(std::string(name) + suffix + ".sql") + "\n").c_str();
    }
    void WriteLoadScript(Vqe::U8CString& script) override
    {
        script += (tool_ + " loader\n\n").c_str();
        script += (loader_ + " " + Quote(std::string(m_Morvane->GetOutFilesName()) + ".txt") + "\n").c_str();
    }
    const char* Section() const { return m_szTargetSection; }

private:
    std::string Quote(const std::string& file) const
    {
        return shell_ ? DDL::ShellQuote(file) : "\"" + file + "\"";
    }
    std::string tool_, runner_, loader_;
    bool shell_;
    FakeWriterLog* log_;
};

DDL::WriterBinding Binding(std::string tool, std::string runner, std::string loader, bool shell, FakeWriterLog* log)
{
    DDL::WriterBinding binding;
    binding.make = [=](const DDL::WriterContext& context) {
        return std::make_shared<Writer>(context.morvane, tool, runner, loader, shell, log);
    };
    return binding;
}

} // namespace

FakeWriters::FakeWriters(bool shell)
{
    auto bind = [&](const char* cls, DDL::WriterBinding binding) {
        bindings_.push_back(std::make_unique<DDL::ScopedWriterBinding>(cls, std::move(binding)));
    };
    bind("CPostgreSQL_DDL_Writer", Binding("psql", "psql -X -q -v ON_ERROR_STOP=1 -f", "psql-copy", shell, &log));
    bind("CORA_DDL_Writer", Binding("SQL*Plus", "sqlplus -S -L /nolog @", "sqlldr", shell, &log));
    bind("CDB2_DDL_Writer", Binding("the DB2 command line", "db2 -tvf", "db2-import", shell, &log));
    DDL::WriterBinding teradata = Binding("BTEQ", "bteq <", "fastload-load", shell, &log);
    teradata.fastLoad = [shell](const DDL::WriterContext&) -> DDL::SpecialFunction {
        return [shell](Vqe::U8CString& script, const char* name) {
            script += "rem ----------\necho Load data using fastload\n";
            const std::string file = std::string(name) + ".fld";
            script += ("fastload < " + (shell ? DDL::ShellQuote(file) : "\"" + file + "\"") + "\n").c_str();
        };
    };
    teradata.objectScript = [](const DDL::WriterContext&) -> DDL::DDLScriptFunction {
        return [](Vqe::U8CString& script, const char* name, const char* suffix, bool, int) {
            script += ("bteq-object " + std::string(name) + suffix + "\n").c_str();
        };
    };
    bind("CTeradata_DDL_Writer", std::move(teradata));
}

} // namespace ddltest
