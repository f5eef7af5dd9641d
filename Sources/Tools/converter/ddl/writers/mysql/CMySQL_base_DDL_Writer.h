// The shared base of the mysql-client writers (MySQL, SingleStore and
// MariaDB): the LOAD DATA statement of a data file's command file, clause
// by clause, and the --delimiter option of a DDL script's mysql line.
#pragma once

#include "ddl/writers/CCommon_DDL_Writer.h"
#include "ddl/writers/conventions/WriterConventions.h"

#include <string>

class CMySQL_base_DDL_Writer : public CCommon_DDL_Writer {
public:
    using CCommon_DDL_Writer::CCommon_DDL_Writer;

    // 4
    void AddContentToLDI(Vqe::U8CString& scratch, Vqe::U8CString& content, const Vqe::U8CString& table,
                         const Vqe::U8CString& dataFile, const char* columnDelimiter,
                         const char* lineDelimiter) override;
    // 5: "LOAD DATA ... INFILE '<path>' ... INTO TABLE <table>\n".
    virtual void LDI_loadDataInFile(Vqe::U8CString& scratch, Vqe::U8CString& content, const Vqe::U8CString& table,
                                    const Vqe::U8CString& dataFile) = 0;
    // 6: the statement's end; `noSetClause` when no SET clause was written.
    virtual void LDI_setForeignKeyChecks2(Vqe::U8CString& content, bool noSetClause) = 0;

    Vqe::U8CString GetMySQLDelimiterForScript(int objectType);
    void LDI_setForeignKeyChecks(Vqe::U8CString& content);
    void LDI_characterSet(Vqe::U8CString& scratch, Vqe::U8CString& content);
    void LDI_fieldsTerminated(Vqe::U8CString& scratch, Vqe::U8CString& content, const char* columnDelimiter);
    void LDI_optionallyEnclosed(Vqe::U8CString& scratch, Vqe::U8CString& content);
    void LDI_linesTerminated(Vqe::U8CString& scratch, Vqe::U8CString& content, const char* lineDelimiter);
    bool LDI_setCommand(Vqe::U8CString& scratch, Vqe::U8CString& content);
    void LDI_columnNamesList(Vqe::U8CString& scratch, Vqe::U8CString& content, bool noSetClause);

    // " --default-auth=<plug-in>", or nothing; an index outside the table
    // writes nothing and a warning.
    std::string AuthenticationOption();

    // What a writer's mysql lines take beyond the options of every client.
    struct ClientForm {
        bool authentication;  // --default-auth from DEFAULT_AUTH_PLUGIN
        bool clientOptions;   // CLIENT_CHARACTER_SET and import_client_options
        bool localInfile;     // --local-infile on the load line
        bool pieces;          // a large data file loads in two pieces side by side (Unix shell)
    };

protected:
    // The options-file section of the writer's lines.
    virtual const char* Section() const = 0;
    // True when the foreign-key checks are switched off around the load.
    bool ForeignKeyChecksOff();
    // The LOAD DATA path literal of a data file.
    std::string DataFileLiteral(const Vqe::U8CString& dataFile);
    // A text option of the run's session; empty when it cannot be read.
    std::string SessionText(const char* name);
    bool SessionFlag(const char* name);
    // The SSL options (--ssl-ca before --ssl-mode), only with a mode.
    std::string SslOptions();
    // Appends the mysql line of every data part and of the conflict file,
    // and has their command files written. `connection` gives the options
    // between the tool path and the tail.
    std::string LoadScript(const std::string& connection, bool localInfileInTail, bool pieces = false);
    // The mysql line of a DDL script, and the load lines of the current
    // table, for a client of `form`.
    void WriteClientDDLScript(const ClientForm& form, Vqe::U8CString& script, const char* name, const char* suffix,
                              bool announce, int objectType);
    void WriteClientLoadScript(const ClientForm& form, Vqe::U8CString& script);

private:
    // True while the command file of a piece is written: its rows come
    // from the client's descriptor 3, inside the piece's transaction.
    bool m_pieceInput = false;
    // " --host=", the authentication plug-in when the form takes it, and
    // " --user=", in the order both kinds of line give them.
    std::string HostAndUser(const ClientForm& form, short importSystem, const DDL::TargetLogin& login);
};
