// Objects whose names the run cannot write, found once the structure is
// read and before anything of them is written: a name that holds a control
// character no XML text carries (the database description the converter
// plug-in and the rules read would not parse, and the whole run would stop
// without naming the object), a name with a character beyond the BMP for
// the MySQL family (which takes none in a name, and would refuse it only at
// import), a name ending in a blank into the MySQL family, which takes none
// for a table, and two objects whose names become one in the target (the
// second CREATE would meet the first table, or its DROP remove it). Each such
// object fails alone, named, and the run goes on without it.
#include "driver/Morvane.h"

#include "ddl/writers/conventions/WriterConventions.h"

#include "access/CVQDBOptionWrapper.h"
#include "cache/CachedLists.h"
#include "dbms/VQDBObjectTypes.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBErrorInfo.h"
#include "interfaces/IVQDBSQLConverter2.h"
#include "interfaces/IVQDBSQLTranslator.h"
#include "names/converter/NormalizeName.h"
#include "report/manager/ReportManager.h"
#include "runtime/logging/LogWrapper.h"

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// The first byte of the text that no XML 1.0 text holds, or that its
// reader and the scripts' line ends rewrite (a carriage return becomes a
// line feed there, and the object would be created under another name); 0
// when there is none. Tab and line feed cross (a name with a line feed is
// created, and its load is refused by name).
unsigned char RefusedControl(const Vqe::U8CString& text)
{
    for (const char c : text.str()) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && byte != '\t' && byte != '\n')
            return byte;
    }
    return 0;
}

// The first character beyond the BMP of the text (its code point), 0 when
// there is none: the MySQL family takes none in a name.
unsigned long BeyondBmp(const Vqe::U8CString& text)
{
    const std::string& s = text.str();
    for (std::size_t i = 0; i + 3 < s.size(); ++i) {
        const auto byte = static_cast<unsigned char>(s[i]);
        if ((byte & 0xF8) == 0xF0)
            return ((byte & 0x07UL) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3FUL) << 12) |
                   ((static_cast<unsigned char>(s[i + 2]) & 0x3FUL) << 6) |
                   (static_cast<unsigned char>(s[i + 3]) & 0x3FUL);
    }
    return 0;
}

std::string KindWord(const std::shared_ptr<IVQDBObjectInfo>& object)
{
    Vqe::U8CString kind;
    CVQDBOptionWrapper::GetParam(object, "XMLName", kind);
    return kind.IsEmpty() ? std::string("Object") : kind.str();
}

std::string Shown(const std::shared_ptr<IVQDBObjectInfo>& object)
{
    const std::string schema = object->get_SchemaName().str();
    const std::string name = object->get_ObjectName().str();
    return DDL::ShownName(schema.empty() ? name : schema + "." + name);
}

// The list with only the objects that `keep` holds to, in their order: a
// list of its own when `keep` refused any (the lists the structure reading
// made take no removal).
template <class Keep>
void KeepObjects(VQDBObjectInfoListPtr& list, Keep keep)
{
    if (!list)
        return;
    std::vector<std::shared_ptr<IVQDBObjectInfo>> all;
    list->Reset();
    std::shared_ptr<IVQDBObjectInfo> object;
    for (int rc = list->get_Next(object); rc == 0 || rc == 400; rc = list->get_Next(object))
        if (rc == 0 && object)
            all.push_back(object);
    std::vector<std::shared_ptr<IVQDBObjectInfo>> kept;
    for (const std::shared_ptr<IVQDBObjectInfo>& one : all)
        if (keep(one))
            kept.push_back(one);
    if (kept.size() != all.size())
        list = CVQDBObjectInfoVectorList::Fixed(std::move(kept));
    list->Reset();
}

} // namespace

void Morvane::RefuseObject(const std::shared_ptr<IVQDBObjectInfo>& object, const std::string& why)
{
    const std::string text = KindWord(object) + " " + Shown(object) + ": " + why;
    CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0, "\nError(conversion): %s\n", text.c_str());
    CVQDBOptionWrapper::SetParam(object, "ConvertStatus", -1);
    CVQDBOptionWrapper::SetParam(object, "ErrorDescription", Vqe::U8CString(why.c_str()));
    CVQDBOptionWrapper::SetParam(object, "Dirty", false);
    if (auto reports = ReportManager::Factory(this)) {
        reports->AddObject(object);
        reports->AddError_ToMFAO(ConversionReport::CM_CONVERSION_ERROR, object, Vqe::U8CString(why.c_str()));
        reports->SetObjStatus_ToMFAO(object, ConversionReport::STATUS_FAILED);
    }
    m_refusedObjects = true;
}

void Morvane::RefuseUnwritableNames()
{
    // The MySQL family takes no table name (its views and sequences are
    // tables) that ends in a blank ("Incorrect table name"): the object
    // would fail at import after the conversion counted it converted.
    const std::int64_t t = GetOutTargetDB().dbmsType;
    const bool mySql = t == VQDB_DB_MySQL || t == VQDB_DB_MARIADB || t == VQDB_DB_SingleStoreDB;
    for (std::size_t type = 0; type < m_spObjectList.size(); ++type) {
        const bool tableName = mySql && (type == VQDB_DBO_TABLE || type == VQDB_DBO_VIEW || type == VQDB_DBO_SEQUENCE);
        KeepObjects(m_spObjectList[type], [this, mySql, tableName](const std::shared_ptr<IVQDBObjectInfo>& object) {
            const std::string name = object->get_ObjectName().str();
            if (tableName && !name.empty() && name.back() == ' ') {
                RefuseObject(object, "its name ends in a blank, which the target takes in no table name: it is not"
                                     " converted");
                return false;
            }
            unsigned char control = RefusedControl(object->get_SchemaName());
            if (!control)
                control = RefusedControl(object->get_ObjectName());
            if (!control && mySql) {
                unsigned long beyond = BeyondBmp(object->get_SchemaName());
                if (!beyond)
                    beyond = BeyondBmp(object->get_ObjectName());
                if (beyond) {
                    // The target refuses the name at import, after the
                    // converter would have counted the object converted.
                    char code[16];
                    std::snprintf(code, sizeof code, "U+%04lX", beyond);
                    RefuseObject(object, std::string("its name holds the character ") + code +
                                             " beyond the BMP, which the target takes in no name: it is not converted");
                    return false;
                }
            }
            if (!control)
                return true;
            char code[8];
            std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(control));
            RefuseObject(object, std::string("its name holds the control character ") + code +
                                     ", which no script of the run can carry: it is not converted");
            return false;
        });
    }
}

void Morvane::RefuseClashingNames()
{
    // Tables, views and sequences share one namespace in a schema of the
    // PostgreSQL family and of the MySQL family alike. Their names reach
    // the target fitted to its length (the rule every writer follows) and
    // with their case.
    const DB_VERSION_INFO target = GetOutTargetDB();
    const std::int64_t t = target.dbmsType;
    const bool postgres = t == VQDB_DB_POSTGRESQL || t == VQDB_DB_ENTERPRISEDB || t == VQDB_DB_GREENPLUM ||
                          t == VQDB_DB_VPOSTGRES;
    const bool mySql = t == VQDB_DB_MySQL || t == VQDB_DB_MARIADB || t == VQDB_DB_SingleStoreDB;
    CNormalizeName* names = m_spDatabaseSession ? m_spDatabaseSession->GetIdentifierConverter() : nullptr;
    if ((!postgres && !mySql) || !names)
        return;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<IVQDBObjectInfo>> placed;
    for (const int type : {VQDB_DBO_TABLE, VQDB_DBO_VIEW, VQDB_DBO_SEQUENCE})
        KeepObjects(m_spObjectList[static_cast<std::size_t>(type)],
                    [&](const std::shared_ptr<IVQDBObjectInfo>& object) {
                        const std::string name =
                            names->FitTargetName(object->get_ObjectName(), static_cast<std::uint64_t>(type), target)
                                .str();
                        // The schema the run places it in: two source schemas
                        // sent into one (/OSN, or none where the run omits
                        // schemas) meet there.
                        const std::string schema = PlacedSchema(object->get_SchemaName(), object->get_ObjectName()).str();
                        const auto [at, first] = placed.emplace(std::make_pair(schema, name), object);
                        if (first)
                            return true;
                        RefuseObject(object, "its name in the target, \"" + DDL::ShownName(name) + "\", is that of " +
                                                 KindWord(at->second) + " " + Shown(at->second) +
                                                 ": two objects would become one; it is not converted");
                        return false;
                    });
}

void Morvane::ReportRefusedRun()
{
    const std::shared_ptr<ReportManager> reports = ReportManager::GetObj();
    if (!reports)
        return;
    // The converter plug-in keeps its translator's error when the
    // translator refused its settings.
    const auto described = [](const std::shared_ptr<IVQDBErrorInfo>& error) {
        char text[4096] = {};
        unsigned long length = 0;
        return error && error->get_Description(text, sizeof text - 1, &length) == 0 ? std::string(text)
                                                                                      : std::string();
    };
    std::string reason;
    if (m_spSQLConverter) {
        std::shared_ptr<IVQDBErrorInfo> error;
        if (const std::shared_ptr<IVQDBSQLTranslator> translator = m_spSQLConverter->get_Translator())
            if (translator->get_LastError(error) == 0)
                reason = described(error);
        if (reason.empty() && m_spSQLConverter->get_LastError(error) == 0)
            reason = described(error);
    }
    if (reason.rfind("Error: ", 0) == 0)
        reason.erase(0, 7);
    if (reason.empty())
        reason = "the conversion could not start; the log says why";
    std::vector<std::shared_ptr<IVQDBObjectInfo>> objects;
    for (VQDBObjectInfoListPtr& list : m_spObjectList)
        KeepObjects(list, [&objects](const std::shared_ptr<IVQDBObjectInfo>& object) {
            objects.push_back(object);
            return true;
        });
    reports->RefuseRun(objects, reason);
}
