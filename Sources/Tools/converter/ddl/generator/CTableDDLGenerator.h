// Writes the target-side files of one exported table: the CREATE TABLE,
// constraint, index and (Teradata to SQL Server) temporal scripts, the
// Oracle identity emulation, and the table's command file or shell script.
// One generator per table, on one thread at a time; it changes the driver's
// per-table state (output names, constraint and index flags).
#pragma once

#include "ddl/dispatch/CDDLWriters.h"
#include "ddl/generator/ITableDDLGenerator.h"
#include "interfaces/IColumnDescription.h"

#include <cstdint>
#include <memory>
#include <string>

class IMorvaneInternal;
class IDataExporter;

// Script markers left by the conversion rules, and the line that the first
// table of a one-file run gets.
extern const Vqe::U8CString MORVANE_SD;
extern const Vqe::U8CString MORVANE_SD2;
extern const Vqe::U8CString MORVANE_SD_HIRDB;
extern const Vqe::U8CString MORVANE_SD2_HIRDB;
extern const Vqe::U8CString MORVANE_SD_SAP_HANA;
extern const Vqe::U8CString gStrSetDefineOff;

namespace DDL {
// The delimiter lines between the parts of a table's whole script.
inline constexpr const char* kTableDelimiter = "----CREATE TABLE SCRIPT DELIMITER-----\n";
inline constexpr const char* kConstraintDelimiter = "----CREATE CHECK CONSTRAINT SCRIPT DELIMITER-----\n";
inline constexpr const char* kIndexDelimiter = "----CREATE INDEX SCRIPT DELIMITER-----\n";
inline constexpr const char* kTemporalDelimiter = "----CREATE TEMPORAL SCRIPT DELIMITER-----\n";
inline constexpr const char* kForeignKeyDelimiter = "----CREATE FOREIGN KEY SCRIPT DELIMITER-----\n";

// True for the first table of the run that asks to write this foreign key,
// and for that table again: a key can stand in the object lists of both
// tables it joins, and is written once.
bool ClaimForeignKey(const std::shared_ptr<IVQDBObjectInfo>& key, const std::shared_ptr<IVQDBObjectInfo>& table);

// Holds the name of a table, view or sequence `owner` of a PostgreSQL
// target in `schema` (both case folded), so that no index or key of the run
// is given it; false where another object of the run holds it already.
bool ClaimRelationName(const std::string& schema, const std::string& name,
                       const std::shared_ptr<IVQDBObjectInfo>& owner);

// Claims the target name of each table, view and sequence of `relations`
// (ClaimRelationName) in the schema that the generator names their indexes
// in: a run claims them all before it names the first index, so that an
// index named like a relation of the run (MySQL names a foreign key's own
// index after its column, which may be another table's name) is renamed
// and the relation keeps its name.
void ClaimRunRelationNames(IMorvaneInternal* morvane, const VQDBObjectInfoList& relations);

// The name an index, primary or unique key `owner` of a PostgreSQL target
// gets in `schema`: its own, or with a numbered suffix ("_2", ...) where
// another object of the run holds that name (case folded), within 63 bytes.
std::string UniqueRelationName(const std::string& schema, const std::string& name,
                               const std::shared_ptr<IVQDBObjectInfo>& owner);

struct QuotingFault;
// Logs that the last look at a script of table `logName` refused it for
// `fault`: the table fails by name and its script is not written.
void LogRefusedTableScript(const std::string& logName, const QuotingFault& fault);
} // namespace DDL

// A column description that answers "nothing" to every question but the
// five that a concrete description supplies.
class NullColumnDescription : public IColumnDescription {
public:
    bool IsExcluded() const override { return false; }
    bool IsLongData() const override { return false; }
    int GetLOBType() const override { return 1; }
    long GetMaxDataLen() const override { return 0; }
    long GetDisplaySize() const override { return 0; }
    short GetDataTypeNoODBC() const override { return 0; }
    short GetNullable() const override { return 0; }
    bool IsDefinesPrimaryKey() const override { return false; }
    bool IsConvert(CONVERT_TYPE) const override { return false; }
    virtual std::shared_ptr<IVQDBColumnInfo> GetColumnInfo() { return {}; }
    using IColumnDescription::GetColumnInfo;
};

class CTableDDLGenerator : public ITableDDLGenerator {
public:
    // A copy of another description whose type name can be replaced (the
    // element type of a period column).
    class FakeColumnDescription : public NullColumnDescription {
    public:
        explicit FakeColumnDescription(const std::shared_ptr<IColumnDescription>& source);
        ~FakeColumnDescription() override;
        FakeColumnDescription(const FakeColumnDescription&) = delete;
        FakeColumnDescription& operator=(const FakeColumnDescription&) = delete;

        const char* GetColName() const override { return m_colName; }
        const char* GetTypeName() const override { return m_typeName; }
        short GetDataType() const override { return static_cast<short>(m_dataType); }
        std::shared_ptr<IVQDBColumnInfo> GetColumnInfo() const override { return m_spColumnInfo; }
        long GetColSize() const override { return static_cast<long>(m_colSize); }
        using NullColumnDescription::GetColumnInfo;
        void SetTypeName(const unsigned char* bytes, long length);

    private:
        char* m_colName = nullptr;
        char* m_typeName = nullptr;
        std::uint16_t m_dataType = 0;
        std::int64_t m_colSize = 0;
        std::shared_ptr<IVQDBColumnInfo> m_spColumnInfo;
    };

    CTableDDLGenerator(IMorvaneInternal* morvane, std::shared_ptr<const IDataExporter> exporter,
                       std::shared_ptr<IVQDBTableInfo> table);
    ~CTableDDLGenerator() override;

    int Generate(std::shared_ptr<IVQDBTableInfo> table, VQDBObjectInfoList::iterator first,
                 VQDBObjectInfoList::iterator last) override;
    void CreateCmdFile() override;
    void CreateBourneShellScript() override;

    // The steps of Generate, public so that their texts can be checked.
    int CreateTabScript(Vqe::U8CString& text, VQDBObjectInfoList::iterator first,
                        VQDBObjectInfoList::iterator last);
    int CreateConstraintsScript(Vqe::U8CString& text, VQDBObjectInfoList::iterator first,
                                VQDBObjectInfoList::iterator last);
    int CreateIdxScript(Vqe::U8CString& text, VQDBObjectInfoList::iterator first, VQDBObjectInfoList::iterator last);
    int CreateTemporalScript(Vqe::U8CString& text, VQDBObjectInfoList::iterator first,
                             VQDBObjectInfoList::iterator last);
    void WriteIdxFileHeader(Vqe::U8CString& text, const Vqe::U8CString& target, long time);
    void WriteTemporalFileHeader(Vqe::U8CString& text, const Vqe::U8CString& target, long time);
    int WriteDDLScript(Vqe::U8CString script, bool ddlName);

    // Marks the identity columns of the table from the source catalogue.
    void GetColumnExtendedInfo();

    // Oracle identity emulation.
    Vqe::U8CString CreateOraIdentityColumn();
    // The constraint-script statement that sets a MySQL-family target's
    // AUTO_INCREMENT where the source's numbering stands, for the table that
    // `tableScript` creates; empty otherwise.
    Vqe::U8CString CreateIdentityContinuation(const Vqe::U8CString& tableScript);
    // Marks the sequence that a column default of the source table (in its
    // own schema) calls; `sequence` is always left empty.
    int CreateOraSequenceName(const Vqe::U8CString& schema, const Vqe::U8CString& table, Vqe::U8CString& sequence);
    int CreateOraIdentityName(const Vqe::U8CString& schema, const Vqe::U8CString& table, Vqe::U8CString& column);
    bool WriteOraIdentityColumn();
    void CreateORASequenceAndTriggerToImplementIdentityColumn(Vqe::U8CString& script);
    const Vqe::U8CString& GetOraIdentityScript() const { return m_strOraIdentityScript; }

private:
    void WriteScriptHeader(Vqe::U8CString& text, const char* title, const char* start, const char* end, long time);

    IMorvaneInternal* m_Morvane;  // not owned
    std::shared_ptr<const IDataExporter> m_spDataExporter;
    std::shared_ptr<IVQDBTableInfo> m_spTable;
    std::shared_ptr<DDL::CDDLWriters> m_spDDLWriters;
    Vqe::U8CString m_strOraIdentityScript;
    bool m_bOraIdentityFound = false;
    // A MariaDB table's foreign key checks in parts and its keys added
    // after them, as the target's script text (empty for other targets).
    std::string m_foreignKeyParts;
    std::string m_foreignKeysAdded;
};
