// The three database interfaces, each extending the one before: the
// smallest description (IVQDBDatabaseInfo), the full offline-capable
// description (IVQDBDatabaseInfo2) and the live session
// (IVQDBDatabaseSession). A session answers every operation of a
// description at the same virtual slot; the slot numbers in the comments
// are a contract between libraries (slots 0 and 1 are the destructor).
//
// Codes: 0 success, -3 not supported by this implementation (outputs left
// untouched), -1 failure or unusable argument, -4 null identifier-case
// output, 100 not found.
#pragma once

#include "dbms/DBMSTypes.h"
#include "dbms/VQDBObjectTypes.h"
#include "interfaces/IVQDBList.h"
#include "interfaces/IVQDBObject.h"
#include "interfaces/IVQDBOptionSet.h"
#include "interfaces/ProcedureCallObject.h"
#include "strings/U8CString.h"

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

// Declarations are enough here because the interfaces pass these types by pointer, reference or
// smart pointer; code that uses the objects must include their definitions.
class IVQDBObjectInfo;
class IVQDBDatabaseSession;
class IVQDBErrorInfo;
class IDataModelForAnOutside;
class CNormalizeName;
class CDatabaseApi;
class ILog;
class IProfiler;
namespace xsltwrap {
class XMLTransform;
}
namespace Vqe {
class VQInputStream;
class VQOutputStream;
} // namespace Vqe

// The option set's six operations take slots 2 to 7, so the operations added here start at 8.
// enable_shared_from_this has no virtual functions and adds no slot; it must stay a public base,
// or the shared pointer that takes ownership would not record itself and cast would come back
// empty.
class IVQDBDatabaseInfo : public IVQDBOptionSet, public std::enable_shared_from_this<IVQDBDatabaseInfo> {
public:
    ~IVQDBDatabaseInfo() override = default;

    // 8: copies the version record; -1 for a null pointer.
    virtual int get_DbmsVersion(DB_VERSION_INFO* version) = 0;
    // 9: the database's own record.
    virtual const DB_VERSION_INFO* get_DbmsVersion() { return nullptr; }
    // 10, 11: text-accessor convention without a result code.
    virtual void GetDatabaseName(char* buffer, std::size_t length, std::size_t* needed) = 0;
    // With no result code, a caller cannot learn from this call whether it failed; the variant at
    // slot 19 returns one.
    virtual void GetDbmsName(char* buffer, std::size_t length, std::size_t* needed) = 0;
    // 12: the live session behind this database.
    virtual std::shared_ptr<IVQDBDatabaseSession> get_DatabaseSession() { return {}; }

    // The database as T (IVQDBDatabaseInfo2 or IVQDBDatabaseSession),
    // sharing ownership; empty when not owned by a shared pointer or not a
    // T. Never throws.
    template <class T>
    std::shared_ptr<T> cast()
    {
        // Locking the weak pointer gives an empty result for an object without a shared owner,
        // where shared_from_this would throw. This also holds inside a constructor, before an
        // owner exists.
        std::shared_ptr<IVQDBDatabaseInfo> self = weak_from_this().lock();
        if (!self)
            return {};
        // The result shares the existing owner count, so it keeps the whole database alive. The
        // check uses run-time type information, which must match between the library that made the
        // object and the one asking.
        return std::dynamic_pointer_cast<T>(self);
    }
};

using VQDBObjectListPtr = std::shared_ptr<IVQDBList<std::shared_ptr<IVQDBObject> > >;
using VQDBObjectInfoListPtr = std::shared_ptr<IVQDBList<std::shared_ptr<IVQDBObjectInfo> > >;

// Slots 13 to 62 follow the order of declaration. The session's table continues this one, so even
// an operation appended at the end here would move all the session's own slots, 63 to 100.
// Signatures hold standard containers and smart pointers, so libraries on both sides need the same
// standard library layout.
class IVQDBDatabaseInfo2 : public IVQDBDatabaseInfo {
public:
    using IVQDBDatabaseInfo::get_DbmsVersion;

    // The result code separates an unsupported value from an empty text. With -3 neither buffer
    // nor needed is written, so check the code before reading them.
    virtual int get_DataSourceName(char* buffer, std::size_t length, std::size_t* needed) = 0;   // 13
    virtual int get_DataDriverName(char* buffer, std::size_t length, std::size_t* needed) = 0;   // 14
    virtual int get_DriverVersion(char* buffer, std::size_t length, std::size_t* needed) = 0;    // 15
    virtual int get_OdbcVersion(char* buffer, std::size_t length, std::size_t* needed) = 0;      // 16
    // Not the same operation as GetDatabaseName at slot 10: the spelling differs, so an
    // implementation has to override both. The same goes for get_DbmsName (19) and GetDbmsName
    // (11).
    virtual int get_DatabaseName(char* buffer, std::size_t length, std::size_t* needed) = 0;     // 17
    virtual int get_CatalogName(char* buffer, std::size_t length, std::size_t* needed) = 0;      // 18
    virtual int get_DbmsName(char* buffer, std::size_t length, std::size_t* needed) = 0;         // 19
    virtual int get_DbmsVersionString(char* buffer, std::size_t length, std::size_t* needed) = 0; // 20
    virtual int get_DataTypes(VQDBObjectListPtr& types) = 0;                                      // 21
    virtual int get_IdentifierCase(long* code) = 0;                                               // 22
    virtual int get_IdentifierQuoteChar(char* buffer, std::size_t length, std::size_t* needed) = 0; // 23
    virtual int ExecuteQuery(const char* query, Vqe::U8CString& result, bool cache) = 0;          // 24
    virtual int TryExecuteQuery(const char* query, Vqe::U8CString& result) = 0;                   // 25
    virtual int GetProcedureCallObject(PROCEDURE_CALL_OBJECT& call) = 0;                          // 26
    // The call record, which slot 26 fills in, is passed by value: the implementation works on its
    // own copy, and the answer comes back through result.
    virtual int CallProcedure(PROCEDURE_CALL_OBJECT call, Vqe::U8CString& result) = 0;            // 27
    virtual int get_QuotedIdentifierCase(long* code) = 0;                                         // 28
    virtual int get_DefaultSchema(char* buffer, std::size_t length, std::size_t* needed) = 0;     // 29
    virtual std::shared_ptr<xsltwrap::XMLTransform> GetTransformer(unsigned id) = 0;              // 30
    virtual std::shared_ptr<xsltwrap::XMLTransform> CreateMakeDependTransformer() = 0;            // 31
    virtual std::shared_ptr<xsltwrap::XMLTransform> CreateObjectTransformer() = 0;                // 32
    // A transformer already handed out lives on as long as a caller holds its shared pointer, even
    // when the implementation drops its own.
    virtual void ReleaseTransformers() = 0;                                                        // 33
    virtual int create_new_object(std::shared_ptr<IVQDBObjectInfo>& object, int objectType) = 0;  // 34
    virtual int CreateObject(const char* typeName, const char* schema, const char* name,
                             unsigned short flags) = 0;                                            // 35
    // The stream is passed as a raw pointer, so nothing in this call keeps it alive for as long as
    // the database may use it. The same holds for the output stream at slot 38.
    virtual void SetInputStream(Vqe::VQInputStream* stream) = 0;                                  // 36
    virtual void GetInputStream(Vqe::VQInputStream** stream) = 0;                                 // 37
    virtual void SetOutputStream(Vqe::VQOutputStream* stream) = 0;                                // 38
    virtual void GetOutputStream(Vqe::VQOutputStream** stream) = 0;                               // 39
    // Returns nothing, so an implementation without support for it cannot answer -3.
    virtual void SetSimulateType(Vqe::U8CString type) = 0;                                        // 40
    virtual int set_ObjectId(int id, std::shared_ptr<IVQDBObjectInfo> object) = 0;                // 41
    virtual int get_ObjectId(int id, std::shared_ptr<IVQDBObjectInfo>& object) = 0;               // 42
    // The ids are doubles here but int at slots 41, 42 and 47. A double holds whole numbers
    // exactly up to 2 to the power 53, so an int id passes through unchanged.
    virtual int addObjectRefID(double referringId, double referencedId) = 0;                      // 43
    virtual int clearReferObjectsID() = 0;                                                         // 44
    // The list is returned by value, so a later clearReferObjectsID does not empty a list already
    // fetched.
    virtual std::vector<double> getReferObjectsID() = 0;                                           // 45
    virtual std::vector<double> getFkObjectsID() = 0;                                              // 46
    virtual int MakeDepend(const char* dependencyXml, int selectedObjectId) = 0;                  // 47
    virtual int AddObjectsToCache(long objectType, const char* database, const char* schema, const char* name,
                                  VQDBObjectListPtr list) = 0;                                     // 48
    // The two get_Objects forms have a slot each. A class that overrides just one of them hides
    // the other from calls through its own type, unless it brings the name in with a using
    // declaration.
    virtual int get_Objects(int objectType, const char* database, const char* schema, const char* name,
                            VQDBObjectInfoListPtr& list, unsigned long flags, const char* further) = 0; // 49
    virtual int get_Objects(int objectType, const char* name, VQDBObjectInfoListPtr& list,
                            unsigned long flags) = 0;                                              // 50
    // objectType is long here but int in get_Objects. An implementation that mixes them up
    // declares a new function instead of overriding this one; the override keyword makes the
    // compiler refuse it.
    virtual int GetObjectsFromCache(long objectType, const char* database, const char* schema, const char* name,
                                    VQDBObjectInfoListPtr& list, unsigned long flags) = 0;         // 51
    // In this form and the next the list comes first and there is no result code, unlike at slot
    // 51.
    virtual void GetObjectsFromCache(VQDBObjectInfoListPtr& list, long objectType, bool all) = 0; // 52
    virtual void GetObjectsFromCache(VQDBObjectInfoListPtr& list, long objectType) = 0;           // 53
    // The first five arguments are those of slot 58, in the same order; there target becomes the
    // output. The texts stand side by side with the same type, so the compiler does not notice two
    // of them swapped.
    virtual int AddIdentifierTarget(long kind, const char* database, const char* schema, const char* object,
                                    const char* name, const char* target) = 0;                     // 54
    virtual int AddTableTarget(const char* source, const char* second, const char* target) = 0;   // 55
    // Returns the text itself with no code beside it, unlike GetIdentifierTarget, which can report
    // 100.
    virtual Vqe::U8CString GetTableTarget(const char* name) = 0;                                   // 56
    virtual bool MapFromManyTables(const char* name) = 0;                                          // 57
    virtual int GetIdentifierTarget(long kind, const char* database, const char* schema, const char* object,
                                    const char* name, Vqe::U8CString& target) = 0;                 // 58
    virtual int AddIdentifierType(const char* name, const char* type) = 0;                        // 59
    virtual int GetIdentifierType(const char* name, Vqe::U8CString& type) = 0;                    // 60
    // A raw pointer, so the caller gets no share in the object's lifetime, unlike with the
    // transformers above.
    virtual CNormalizeName* GetIdentifierConverter() = 0;                                          // 61
    // The model comes as a weak pointer: lock it and test the result at each use, as the model may
    // be gone by then.
    virtual int getDataModelForAnOutside(std::weak_ptr<IDataModelForAnOutside>& model) = 0;       // 62
};

// Adds slots 63 to 100 to the description, so a session can be passed wherever a description is
// expected. In the other direction, cast succeeds when the object itself is a session, while
// get_DatabaseSession may name a separate object and gives an empty pointer unless overridden.
class IVQDBDatabaseSession : public IVQDBDatabaseInfo2 {
public:
    // Text setters store nothing for a null text and return 0.
    virtual int set_ServerName(const char* name) = 0;                                             // 63
    virtual int set_DatabaseName(const char* name) = 0;                                           // 64
    virtual int set_CatalogName(const char* name) = 0;                                            // 65
    virtual int set_UserName(const char* name) = 0;                                               // 66
    // A plain pointer to the text, not a copy: take a copy before a call that may change the
    // stored name. This goes for the other operations here that return const char* too.
    virtual const char* get_UserName() = 0;                                                        // 67
    virtual int set_Password(const char* password) = 0;                                           // 68
    virtual const char* get_Password() = 0;                                                        // 69
    // Takes no arguments, so whatever the connection needs must have been set beforehand through
    // the setters.
    virtual int Connect() = 0;                                                                     // 70
    virtual int Disconnect() = 0;                                                                  // 71
    virtual int set_Log(std::shared_ptr<ILog> log) = 0;                                            // 72
    virtual int set_Profiler(std::shared_ptr<IProfiler> profiler) = 0;                             // 73
    virtual int get_LastError(std::shared_ptr<IVQDBErrorInfo>& error) = 0;                        // 74
    virtual int set_LastError(std::shared_ptr<IVQDBErrorInfo> error) = 0;                         // 75
    // The counterpart of slot 62. Passing a weak pointer does not keep the model alive; its owner
    // must do that for as long as it is wanted.
    virtual int set_DataModelForAnOutside(std::weak_ptr<IDataModelForAnOutside> model) = 0;       // 76
    virtual int ExecuteDirect(const char* statement) = 0;                                         // 77
    virtual int get_DbmsTableTerm(char* buffer, std::size_t length, std::size_t* needed) = 0;     // 78
    // A copy taken earlier through slot 8 does not follow this change; the record reached through
    // slot 9 may.
    virtual int set_DbmsVersion(DB_VERSION_INFO* version) = 0;                                    // 79
    virtual CDatabaseApi* GetDatabaseApi() = 0;                                                    // 80
    // This handle and the two after it are untyped, so this header needs no driver headers; the
    // caller casts them to the matching handle type.
    virtual void* AllocateStatement() = 0;                                                         // 81
    virtual void* GetEnv() = 0;                                                                    // 82
    virtual void* GetHDBC() = 0;                                                                   // 83
    virtual int GetODBCInfo(std::vector<Vqe::U8CString>& info) = 0;                               // 84
    virtual const char* GetDriverDescription() = 0;                                                // 85
    virtual int SetCurCatalog(const char* catalog) = 0;                                           // 86
    virtual int SetPrecacheObjects(bool precache) = 0;                                            // 87
    virtual int InjectQueryBuilderParam(const char* name, const char* value) = 0;                 // 88
    // getVqdbQueryEnum answers an unknown name with 68, which is no query, so test for
    // kVQDBQueryCount before passing its result to any of these forms.
    virtual Vqe::U8CString GetQuery(enVQDB_QUERY query, const char* a) = 0;                        // 89
    // The types of c and d decide between this form and slot 91: true or false selects this one,
    // texts or nullptr the other. Two literal zeros fit both equally well and do not compile.
    virtual Vqe::U8CString GetQuery(enVQDB_QUERY query, const char* a, const char* b, bool c,
                                    bool d) = 0;                                                   // 90
    virtual Vqe::U8CString GetQuery(enVQDB_QUERY query, const char* a, const char* b, const char* c,
                                    const char* d) = 0;                                            // 91
    // The map is passed by value, so the implementation may change its copy without affecting the
    // caller's.
    virtual Vqe::U8CString GetQuery(enVQDB_QUERY query,
                                    std::map<Vqe::U8CString, Vqe::U8CString> params) = 0;          // 92
    virtual int CacheSystemTables() = 0;                                                           // 93
    // The count is the return value itself, so there is no separate result code.
    virtual long GetTableRowCount(Vqe::U8CString table) = 0;                                       // 94
    virtual bool get_TrimBlankSpaces() = 0;                                                        // 95
    virtual void set_TrimBlankSpaces(bool trim) = 0;                                               // 96
    virtual const char* get_DSN() = 0;                                                             // 97
    virtual void ResetConnectionInfo() = 0;                                                        // 98
    virtual int getDatabaseVersionInfo(Vqe::U8CString& info) = 0;                                 // 99
    // The last slot. A new session operation has to go after this one to leave the numbers above
    // unchanged.
    virtual int getDatabaseSetupParams(std::map<Vqe::U8CString, Vqe::U8CString>& params) = 0;     // 100
};

// The version record of a database; the unset record for an empty pointer
// or when the database fills nothing.
DB_VERSION_INFO GetDbInfo(const std::shared_ptr<IVQDBDatabaseInfo>& database);
