// psql command lines for a PostgreSQL target: one psql call per DDL script,
// and per data-file part one psql call that runs a command file holding a
// client-side \COPY of the part's data file.
#pragma once

#include "ddl/writers/IDataBaseDDLWriter.h"
#include "ddl/writers/conventions/WriterConventions.h"

#include <string>

class CPostgreSQL_DDL_Writer : public IDataBaseDDLWriter {
public:
    using IDataBaseDDLWriter::IDataBaseDDLWriter;

    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                        int objectType) override;
    void WriteLoadScript(Vqe::U8CString& script) override;

    Vqe::U8CString WritePostgreSQLDDLScript(const char* name, const char* suffix, bool announce, int objectType);
    Vqe::U8CString WritePostgreSQLLoadScript();
    // Writes the command file `ldiFile` (in the data folder) for `dataFile`;
    // with `fromInput` one that loads psql's standard input instead, in
    // the same form.
    void CreatePostgreLDIScript(const std::string& dataFile, const std::string& ldiFile, bool fromInput = false);

private:
    const char* Section() const { return m_szTargetSection ? m_szTargetSection : "postgre"; }
    // ON_ERROR_STOP (on, or off with `goOn` for a converted script of a
    // files run), then the server, user and port options, each only when
    // set.
    std::string ConnectionOptions(const DDL::TargetLogin& login, bool goOn);
    // Whether the run converts files of SQL.
    bool FilesRun();
    Vqe::U8CString PasswordRedirect();
};

namespace DDL {
// The psql client encoding of an ANSI code page; null when it has none.
const char* PostgreSQLClientEncoding(unsigned codePage);
} // namespace DDL
