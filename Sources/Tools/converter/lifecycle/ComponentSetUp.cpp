// The run's components that the driver makes once and keeps until Destroy:
// the report model for outside readers, the helper transforms of the
// built-in stylesheets, the export-library managers and the export
// connection manager. Each reports failure by -1 and a trace line, never by
// an exception, so that the run can end with its own exit code.
#include "driver/Morvane.h"

#include "access/CVQDBOptionWrapper.h"
#include "context/TransformContext.h"
#include "engine/XMLTransform.h"
#include "engine/XsltWrapper.h"
#include "interfaces/IDBConnection.h"
#include "interfaces/IDataExporterManager.h"
#include "lifecycle/InputFolder.h"
#include "report/manager/ReportManager.h"
#include "report/views/ReportViews.h"
#include "resources/builtin/MorvaneRcResources.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/plugins/PluginHelpers.h"
#include "runtime/rules/RulesFolder.h"
#include "runtime/rules/XsltResourceManager.h"
#include "tables/DBConnectionManager.h"
#include "encoding/VQDBTextConversion.h"
#include "unicode/CodePoint.h"

#include <exception>
#include <filesystem>
#include <mutex>
#include <string>

namespace {

// A built-in stylesheet of the converter, read from its resource table.
class MorvaneXsltResource : public XsltResource {
public:
    explicit MorvaneXsltResource(unsigned int id) : XsltResource(id) {}
    std::string load() override { return VQ::readResource(id()).c_str(); }
};

// The registry is the process's: the helper stylesheets import one another
// by number or id whichever driver asks first.
XsltResourceManager& Registry()
{
    static XsltResourceManager registry;
    static std::once_flag filled;
    std::call_once(filled, [] {
        // 13 and 15 are read as plain resources, never imported.
        for (unsigned id : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 14u, 16u})
            registry.defineResource(std::make_shared<MorvaneXsltResource>(id));
    });
    return registry;
}

// A project written in Latin-1 still gives the stylesheets a document they
// can parse.
std::string Latin1ToUtf8(const std::string& text)
{
    return Vqe::latin1_to_utf8(text);
}

// A manager of the export library, made once: 0 when it is there, -1 when
// it could not be made (what was thrown goes to the trace under `step`).
template <class Component, class Make>
int CreateOnce(std::shared_ptr<Component>& component, const char* step, Make make)
{
    if (component)
        return 0;
    try {
        component = make();
        return component ? 0 : -1;
    } catch (const std::exception& error) {
        CLogWrapper::WriteTraceF("Morvane: %s.", error.what());
    } catch (...) {
        CLogWrapper::WriteTraceF("%s: %s", step, Vqe::CurrentExceptionText().c_str());
    }
    return -1;
}

} // namespace

int Morvane::InitTransformHelper(unsigned id, std::shared_ptr<xsltwrap::XMLTransform>& transform)
{
    try {
        if (!transform)
            return -1;
        if (!transform->SetStylesheet(Registry().getResource(id)))
            return -1;
        if (m_optionsDocument.IsEmpty())
            return 0;
        std::string options = m_optionsDocument.c_str();
        if (!VQDB::IsValidUTF8(options))
            options = Latin1ToUtf8(options);
        transform->SetParamXML("Options", options);
        return 0;
    } catch (const std::exception& error) {
        CLogWrapper::WriteTraceF("\nHelper stylesheet %u: %s", id, error.what());
        return -1;
    } catch (...) {
        CLogWrapper::WriteTraceF("\nHelper stylesheet %u: %s", id, Vqe::CurrentExceptionText().c_str());
        return -1;
    }
}

int Morvane::InitTransformHelpers()
{
    if (auto context = xsltwrap::localTransformContext()) {
        context->InitLog(m_spLog);
        context->set_SourceDatabaseInfo(m_spDatabaseSession);
        context->set_TargetDatabaseInfo(m_spTargetDB);
        // The file-list pass reads each script of a conversion of files;
        // the context reads only below its input folder.
        std::error_code error;
        const std::string input =
            morvane::RunInputFolder(SourceFileList(GetSwitchValue("/F"), GetSwitchValue("/FF")).str(),
                                    GetSwitchValue("/PRJF") ? GetSwitchValue("/PRJF") : "",
                                    std::filesystem::current_path(error).string());
        if (!input.empty())
            context->m_strInputFolder = input.c_str();
    }
    const struct {
        std::shared_ptr<xsltwrap::XMLTransform> Morvane::*member;
        unsigned id;
    } helpers[] = {
        {&Morvane::m_transformGetTableColumnType, 3},
        {&Morvane::m_transformTraceTableInfo, 5},
        {&Morvane::m_transformReporting, 8},
        {&Morvane::m_transformObjectList, 9},
        {&Morvane::m_transformSelectOnlyTable, 11},
        {&Morvane::m_transformFindExportedColumn, 12},
        {&Morvane::m_transformReplicationControlReader, 16},
    };
    for (const auto& helper : helpers) {
        this->*helper.member = xsltwrap::createTransform();
        if (InitTransformHelper(helper.id, this->*helper.member) == -1)
            return -1;
    }
    return 0;
}

int Morvane::CreateDataModelForAnOutside()
{
    try {
        auto reports = ReportManager::Factory(this);
        if (!reports)
            return -1;
        reports->InitMorvaneDataModelForAnOutside();
        auto model = reports->GetModel();
        const char* reportType = GetSwitchValue("/RPT_TYPE");
        if (reportType && std::string(reportType) == "1") {
            auto view = std::make_unique<ConversionReport::CViewnQuillet>(this);
            view->InitFullReport("nQuillet");
            model->AddView(std::move(view));
            if (m_spEventSender)
                model->AddView(std::make_unique<ConversionReport::CObjectsToQuillet>(this, m_spEventSender));
        } else {
            // An assessment or statistics run reports through its own files.
            if (GetAssessorIsParentOpt() || m_statInfoMode)
                return 0;
            auto view = std::make_unique<ConversionReport::CView>(this);
            view->InitFullReport("Velmora Morvane");
            model->AddView(std::move(view));
            if (m_spEventSender)
                model->AddView(std::make_unique<ConversionReport::CObjectsToWizzard>(this, m_spEventSender));
        }
        if (m_spDatabaseSession)
            m_spDatabaseSession->set_DataModelForAnOutside(model);
        m_spDataModelForAnOutside = model;
        return 0;
    } catch (const std::exception& error) {
        CLogWrapper::WriteTraceF("Morvane: %s.", error.what());
    } catch (...) {
        CLogWrapper::WriteTraceF("Create data model for an out side: %s", Vqe::CurrentExceptionText().c_str());
    }
    return -1;
}

int Morvane::CreateDataExporterManager()
{
    return CreateOnce(m_spDataExporterManager, "CreateDataExporterManager",
                      [] { return PluginHelpers::CreateExporterManager(); });
}

int Morvane::CreateTableStatisticManager()
{
    return CreateOnce(m_spTableStatisticManager, "CreateTableStatisticManager",
                      [] { return PluginHelpers::CreateTableStatisticManager(); });
}

void Morvane::UpdateStatistics()
{
    if (m_inSourceDB.dbmsType != VQDB_DB_INFORMIX || !m_spDatabaseSession)
        return;
    Vqe::U8CString asked;
    CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(m_spDatabaseSession.get(), "IFMX_UPDATE_STATISTICS", asked);
    if (asked.str() != "1")
        return;
    CLogWrapper::WriteTrace("\nWARNING: Executing query \"UPDATE STATISTICS\" for Informix...");
    const std::shared_ptr<IDBConnection> connection =
        m_spConnectionManager ? m_spConnectionManager->CreateConnectToDataBase(CONNECTION_ODBC_MANAGER) : nullptr;
    if (!connection) {
        CLogWrapper::WriteTrace("\nUPDATE STATISTICS: no connection to the source");
        return;
    }
    if (connection->Connect() < 0) {
        CLogWrapper::WriteTraceF("\nUPDATE STATISTICS: %s", connection->GetLastErrorMessage());
        return;
    }
    if (connection->SQLExecDirect("UPDATE STATISTICS") < 0)
        CLogWrapper::WriteTraceF("\nUPDATE STATISTICS failed: %s", connection->GetLastErrorMessage());
    connection->CloseStatement();
}

int Morvane::CreateConnectionManager()
{
    if (m_spConnectionManager)
        return 0;
    try {
        m_spConnectionManager =
            std::make_shared<CDBConnectionManager>(m_spDatabaseSession, GetOutTargetDB(), GetCharCodepage());
        return 0;
    } catch (const std::exception& error) {
        CLogWrapper::WriteTraceF("Morvane: %s.", error.what());
    }
    return -1;
}
