#include "query/ObjectsInfoLoaderManager.h"

#include "access/CVQDBOptionWrapper.h"
#include "connector/DBConnector.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBErrorInfo.h"
#include "interfaces/IVQDBManager.h"
#include "runtime/plugins/PluginHelpers.h"
#include "shell/DMWizard.h"
#include "shell/DMWzdLogger.h"
#include "OptionManager.h"
#include "xml/AttributeValue.h"

#include <QMessageBox>
#include <QString>

#include <libxml/parser.h>
#include <libxml/tree.h>


namespace {

Vqe::U8CString utf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return Vqe::U8CString(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

std::string attributeEscaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

QString nodeAttribute(xmlNodePtr node, const char* name)
{
    const auto value = Vqe::XmlAttributeValue(node, name);
    return value ? QString::fromUtf8(value->c_str()) : QString();
}

} // namespace

CDatabaseInfo::CDatabaseInfo(std::shared_ptr<IVQDBManager2> manager) : m_manager(std::move(manager)) {}

CDatabaseInfo::~CDatabaseInfo()
{
    m_builder.SetDatabaseSession({});
    m_session.reset();
    m_manager.reset();
}

bool CDatabaseInfo::InitDatabaseSession(Vqe::U8CString& errors)
{
    try {
        m_session = m_manager ? m_manager->CreateDatabaseSession() : nullptr;
    } catch (...) {
        FormatErrorMsg(Vqe::U8CString("Can't create DatabaseSession: " + Vqe::CurrentExceptionText()), errors);
        return false;
    }
    if (!m_session) {
        FormatErrorMsg(Vqe::U8CString("Can't create DatabaseSession"), errors);
        return false;
    }
    return true;
}

void CDatabaseInfo::FormatErrorMsg(const Vqe::U8CString& message, Vqe::U8CString& out)
{
    // Escaped: a message holding a quote or "<" would leave an ill-formed
    // document, and the error with it would be lost.
    out += ("<Errors><ErrorInfo Description=\"" + attributeEscaped(message.str()) + "\"/></Errors>").c_str();
}

int CDatabaseInfo::Connect(const Vqe::U8CString& dataSource, const Vqe::U8CString& user,
                           const Vqe::U8CString& password)
{
    if (!m_session)
        return -1;
    m_session->set_DatabaseName(dataSource.c_str());
    m_session->set_UserName(user.c_str());
    m_session->set_Password(password.c_str());
    return m_session->Connect();
}

void CDatabaseInfo::Disconnect()
{
    if (m_session)
        m_session->Disconnect();
}

bool CDatabaseInfo::Load(const Vqe::U8CString& dataSource, const Vqe::U8CString& user,
                         const Vqe::U8CString& password, unsigned long kinds, Vqe::U8CString& xml,
                         Vqe::U8CString& errors, std::shared_ptr<ILog> log, std::shared_ptr<IProfiler> profiler)
{
    xml.Empty();
    try {
        if (!m_session)
            return false;
        CVQDBOptionWrapper::SetOptSetParam<long>(m_session.get(), "FB_DIALECT", m_dialect);
        if (!m_sourceVersion.IsEmpty())
            CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(m_session.get(), "SOURCE_DB_VERSION", m_sourceVersion);
        if (log)
            m_session->set_Log(log);
        if (profiler)
            m_session->set_Profiler(profiler);
        m_session->set_DatabaseName(dataSource.c_str());
        m_session->set_UserName(user.c_str());
        m_session->set_Password(password.c_str());
        const int rc = m_session->Connect();
        m_builder.SetDatabaseSession(m_session);
        if (rc < 0) {
            std::shared_ptr<IVQDBErrorInfo> last;
            m_session->get_LastError(last);
            Vqe::U8CString document("<ConnectionError><DatabaseInfo><Tables/><Views/><StoredProcedures/><Triggers/>"
                                    "<Functions/></DatabaseInfo><Errors>");
            if (last)
                CXMLDatabaseInfoBuilder::AddError(document, last, "");
            document += "</Errors></ConnectionError>";
            errors += document;
            return false;
        }
        m_builder.Build(static_cast<std::int64_t>(kinds), true);
        if (const char* text = m_builder.get_Xml())
            xml = text;
        if (const char* text = m_builder.get_Errors())
            errors = text;
        return true;
    } catch (const char* text) {
        FormatErrorMsg(Vqe::U8CString(text ? text : ""), xml);
        return false;
    } catch (...) {
        FormatErrorMsg(Vqe::U8CString(Vqe::CurrentExceptionText()), errors);
        return false;
    }
}

int CDatabaseInfo::SetOption(const std::string& name, const std::string& value)
{
    return CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(m_session.get(), name, Vqe::U8CString(value));
}

namespace MorvaneDMWzd {

ObjectsInfoLoaderManager::ObjectsInfoLoaderManager(QObject* parent) : QObject(parent)
{
    // Asked first, before anything is made that a throw would have to undo.
    const DB_VERSION_INFO& source = DMWizard::dbConnector()->versionInfo;
    m_manager = PluginHelpers::CreateDatabaseManager<IVQDBManager2>(0);
    if (!m_manager)
        throw Vqe::MorvaneError("the access plug-in", "creating its database manager",
                                "the plug-in could not be loaded");
    m_manager->Initialize(true);
    m_databaseInfo = new CDatabaseInfo(m_manager);
    const QString version =
        OptionManager::getInstance(QString(), nullptr)->getOptionValue(QStringLiteral("SOURCE_DB_VERSION"), QString());
    if (source.dbmsType == VQDB_DB_SYBASE && source.dbmsSubType == 2 && !version.isEmpty())
        m_databaseInfo->setSourceVersion(utf8(version));
}

ObjectsInfoLoaderManager::~ObjectsInfoLoaderManager()
{
    delete m_databaseInfo;
    m_manager.reset();
}

void ObjectsInfoLoaderManager::initialize(QString dataSource, QString userName, QString password, int dialect)
{
    m_dataSource = std::move(dataSource);
    m_userName = std::move(userName);
    m_password = std::move(password);
    if (dialect > 0)
        m_databaseInfo->setDialect(dialect >= 3 ? 1 : dialect);
}

void ObjectsInfoLoaderManager::Connect()
{
    if (m_connected || !m_databaseInfo->session())
        return;
    m_connected = m_databaseInfo->Connect(utf8(m_dataSource), utf8(m_userName), utf8(m_password)) == 0;
}

void ObjectsInfoLoaderManager::Disconnect()
{
    if (!m_connected)
        return;
    m_databaseInfo->Disconnect();
    m_connected = false;
}

CDatabaseInfo* ObjectsInfoLoaderManager::databaseInfo()
{
    if (!m_loaded) {
        m_loaded = true;
        Vqe::U8CString xml, errors;
        if (m_databaseInfo->InitDatabaseSession(errors) && errors.IsEmpty()) {
            // The value the options file holds for it.
            const QString view = OptionManager::getInstance(QString(), nullptr)
                                     ->getOptionValue(QStringLiteral("ORACLE_SYSTEM_VIEW"), QString());
            m_databaseInfo->SetOption("ORACLE_SYSTEM_VIEW", view.toStdString());
            m_connected = m_databaseInfo->Load(utf8(m_dataSource), utf8(m_userName), utf8(m_password), 0, xml, errors,
                                               nullptr, nullptr);
        }
    }
    if (!m_connected)
        Connect();
    return m_databaseInfo;
}

void ObjectsInfoLoaderManager::processErrorsXml(QString errors, bool showMessage)
{
    if (errors.isEmpty())
        return;
    const QByteArray bytes = errors.toUtf8();
    xmlDocPtr document = xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), "noname.xml", nullptr, 0);
    if (!document)
        return;
    xmlNodePtr root = xmlDocGetRootElement(document);
    for (xmlNodePtr node = root ? root->children : nullptr; node; node = node->next) {
        if (!node->name || xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>("ErrorInfo")) != 0)
            continue;
        const QString description = nodeAttribute(node, "Description");
        const QString native = nodeAttribute(node, "NativeInfo");
        QString failed;
        xmlNodePtr first = node->children;
        if (first && first->name && xmlStrcmp(first->name, reinterpret_cast<const xmlChar*>("FailedQuery")) == 0 &&
            first->children) {
            xmlChar* content = xmlNodeGetContent(first->children);
            if (content) {
                failed = QString::fromUtf8(reinterpret_cast<const char*>(content));
                xmlFree(content);
            }
        }
        DMWzdLogger& log = DMWzdLogger::getInstance();
        if (!failed.isEmpty()) {
            if (showMessage)
                QMessageBox::warning(DMWizard::instance(), description, native, QMessageBox::Ok);
            log << "Failed query: " << failed << "\n";
        }
        log << "Error. " << description << " " << native << "\n";
    }
    xmlFreeDoc(document);
}

} // namespace MorvaneDMWzd
