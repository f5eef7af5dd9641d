// The size figures of an object's text, the source switch for forms and for
// objects the translator made from another DBMS, the warning counter, the
// C++ part split, the extracted-set ordering and ConvResultInfo.xml.
#include "reading/helpers/ObjectHelpers.h"

#include "driver/Morvane.h"

#include "dbms/DbInfoAccessors.h"
#include "files/Directory.h"
#include "files/Path.h"
#include "files/WholeFile.h"
#include "files/ScriptSize.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "interfaces/IVQDBSQLConverter2.h"
#include "report/manager/ReportManager.h"
#include "texthelpers/TextFileHelpers.h"

#include <cerrno>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

// Measures an object's text, points the session and converter at the DBMS an object comes from,
// counts warnings by object type, splits joined C++ text and gathers the result XML. Results go
// into options on the object or session and into members. The source switch carries m_inSourceDB,
// m_savedSourceDB and m_sourceSwitched from one object to the next, so the order in which objects
// arrive matters.
bool SortObjectInfoById::operator()(const std::shared_ptr<IVQDBObjectInfo>& a,
                                    const std::shared_ptr<IVQDBObjectInfo>& b) const
{
    int idA = -1;
    int idB = -1;
    CVQDBOptionWrapper::GetParam(a, "ObjectID", idA);
    CVQDBOptionWrapper::GetParam(b, "ObjectID", idB);
    if (idA != idB)
        return idA < idB;
    // std::less orders unrelated pointers totally, which the built-in < does not promise; the same
    // object on both sides gives false, as a strict ordering needs.
    return std::less<const IVQDBObjectInfo*>()(a.get(), b.get());
}

void Morvane::SetAdditionalInfoOfObject(std::shared_ptr<IVQDBObjectInfo> object, Vqe::U8CString text)
{
    const unsigned long characters = static_cast<unsigned long>(text.GetLength());
    const unsigned long bytes = static_cast<unsigned long>(text.str().size());
    const auto [measured, lines] = Vqe::GetScriptQuantityLines(text);
    CVQDBOptionWrapper::SetParam(object, "MeasuredLinesCount", static_cast<unsigned long>(lines));
    CVQDBOptionWrapper::SetParam(object, "NumberOfSymbols", characters);
    CVQDBOptionWrapper::SetParam(object, "NumberOfBytes", bytes);
    CVQDBOptionWrapper::SetParam(object, "RowsCount", static_cast<unsigned long>(measured));
    // The report's "size_of_bytes" has always received the character count.
    if (auto reports = ReportManager::Factory(this))
        reports->SetObjInfo_ToMFAO(object, lines, characters, measured);
}

void Morvane::MayBeChangeTheSource(std::shared_ptr<IVQDBObjectInfo>& object, const Vqe::U8CString& extension,
                                   bool createdInTranslator)
{
    // The member is assigned first because the session is handed its address, not the local
    // version. The converter drops its current parser before it takes the session with the new
    // version.
    auto switchSource = [&](const DB_VERSION_INFO& version) {
        m_inSourceDB = version;
        if (m_spDatabaseSession)
            m_spDatabaseSession->set_DbmsVersion(&m_inSourceDB);
        if (m_spSQLConverter) {
            m_spSQLConverter->removeCurrentParser();
            m_spSQLConverter->set_SourceDatabaseInfo(m_spDatabaseSession);
        }
    };
    Vqe::U8CString sourceName;
    CVQDBOptionWrapper::GetParam(object, "SOURCE_DATABASE_NAME", sourceName);
    const bool isForm = extension.CompareNoCase("per") == 0;
    if (m_inSourceDB.dbmsType == VQDB_DB_4GL_INFORMIX) {
        // The first form of a run moves the subtype from 0 to 1; later forms find the flag set and
        // stay there until an object that is no form moves it back.
        if (m_inSourceDB.dbmsSubType == 0 && !m_sourceSwitched && isForm && !createdInTranslator) {
            DB_VERSION_INFO version = m_inSourceDB;
            version.dbmsSubType = 1;
            switchSource(version);
            m_sourceSwitched = true;
            return;
        }
        if (m_inSourceDB.dbmsSubType == 1 && m_sourceSwitched && !isForm && !createdInTranslator) {
            DB_VERSION_INFO version = m_inSourceDB;
            version.dbmsSubType = 0;
            switchSource(version);
            m_sourceSwitched = false;
        }
    } else {
        const bool isPascalForm = extension.CompareNoCase("dfm") == 0;
        if (m_inSourceDB.dbmsType == VQDB_DB_PASCAL && !m_sourceSwitched && isPascalForm) {
            DB_VERSION_INFO version = m_inSourceDB;
            version.dbmsType = VQDB_DB_PASCAL_FRM;
            switchSource(version);
            m_sourceSwitched = true;
            return;
        }
        // There is no return after this step back: with the flag clear, a translator object that
        // names its own source can still be switched to it below, with Pascal as the saved source.
        if (m_sourceSwitched && m_inSourceDB.dbmsType == VQDB_DB_PASCAL_FRM && !isPascalForm) {
            DB_VERSION_INFO version = m_inSourceDB;
            version.dbmsType = VQDB_DB_PASCAL;
            switchSource(version);
            m_sourceSwitched = false;
        }
    }
    if (!sourceName.IsEmpty()) {
        // While a switch is in force no second one is made, so m_savedSourceDB keeps the source
        // from before the first.
        if (!createdInTranslator || m_sourceSwitched)
            return;
        m_savedSourceDB = m_inSourceDB;
        DB_VERSION_INFO version;
        const DB_INFO& row = GetFullNameDbInfo(sourceName, false);
        version = row.version;
        // A name that resolves to no known DBMS leaves the source, session, converter and flag as
        // they were.
        if (version.dbmsType == kVQDBUnknownDatabaseType) {
            m_inSourceDB = m_savedSourceDB;
            return;
        }
        switchSource(version);
        m_sourceSwitched = true;
        return;
    }
    // An object that names no source ends the switch made for a named one.
    if (m_sourceSwitched && m_savedSourceDB.dbmsType != kVQDBUnknownDatabaseType) {
        switchSource(m_savedSourceDB);
        m_sourceSwitched = false;
    }
}

void Morvane::IncWarningCounter(int objectType)
{
    std::map<std::int32_t, std::uint64_t> counts;
    if (m_spDatabaseSession)
        CVQDBOptionWrapper::GetOptSetParam(m_spDatabaseSession.get(), "WARNINGS_COUNT", counts);
    // A type not yet in the map starts at zero, so its first warning gives 1. The whole map is
    // read, changed and stored back; without a session the count is dropped.
    ++counts[objectType];
    if (m_spDatabaseSession)
        CVQDBOptionWrapper::SetOptSetParam(m_spDatabaseSession.get(), "WARNINGS_COUNT", counts);
}

bool Morvane::CutUpCPPObjectText(Vqe::U8CString text, Vqe::U8CString& first, Vqe::U8CString& second)
{
    static const std::string separator = "/***MORVANE_separator***/";
    const std::string whole = text.c_str();
    const std::size_t at = whole.find(separator);
    if (at == std::string::npos)
        return false;
    first = whole.substr(0, at).c_str();
    second = whole.substr(at + separator.size()).c_str();
    return true;
}

// Each call adds one entry to m_resultInfoText, and only a call with write set puts the file on
// disk. The text is not cleared here, so a later write holds the earlier entries too.
void Morvane::WriteConvertionResultInfoXML(Vqe::U8CString& kind, Vqe::U8CString& schema, Vqe::U8CString& name,
                                           bool write)
{
    // The values are escaped: a name holding &, < or " still gives a
    // well-formed file.
    m_resultInfoText += (std::string("\n\t<Object Type=\"") + VQDBEscapeXML(kind.c_str()).c_str() + "\" Schema=\"" +
                         VQDBEscapeXML(schema.c_str()).c_str() + "\" Name=\"" + VQDBEscapeXML(name.c_str()).c_str() +
                         "\"/>")
                            .c_str();
    if (!write)
        return;
    CLogWrapper::WriteTrace("\n Creating ConvResultInfo xml file...");
    std::string folder = GetDirExportFiles() ? GetDirExportFiles() : "";
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    const Vqe::U8CString path((folder + "ConvResultInfo.xml").c_str());
    Vqe::Directory::Create(Vqe::Path::GetDirectory(path));
    // The root element is added only now, so the gathered text stays a bare list that can still
    // grow.
    const std::string text = std::string("<Objects>") + m_resultInfoText.c_str() + "\n</Objects>";
    if (!Vqe::WriteWholeFile(path.str(), text, Vqe::CreationMode(0666))) {
        CLogWrapper::WriteLog("Failed");
        CSystemError error;
        CLogWrapper::WriteLogF(TRACE_ERROR, "", 0, 0, "%s", error.GetErrorMessage("Creating ConvResultInfo xml file"));
    }
}
