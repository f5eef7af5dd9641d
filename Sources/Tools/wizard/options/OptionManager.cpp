#include "OptionManager.h"

#include "WzdOptionReader.h"

#include "dbms/DbInfo.h"
#include "scramble/PasswordScrambleKey.h"

#include <QApplication>
#include <QMessageBox>
#include <QWizard>

static void initOptionResources()
{
    // The catalogue is compiled into this static library; its resources
    // register only when asked to.
    Q_INIT_RESOURCE(wizard_options);
}

namespace MorvaneDMWzd {

OptionManager* OptionManager::m_self = nullptr;

namespace {

OptionManager::MessageSink& messageSink()
{
    static OptionManager::MessageSink sink;
    return sink;
}

// Target display name to options-file section, first match wins.
struct TargetSection {
    const char* target;
    const char* section;
};
const TargetSection kTargetSections[] = {
    {"Pervasive.SQL", "PERVASIVE"},
    {"Sybase Adaptive Server Enterprise", "SYBASE"},
    {"Sybase Adaptive Server Anywhere", "SYBASE"},
    {"Sybase IQ", "SYBASE"},
    {"Azure Synapse Analytics", "MSAZURESQLWAREHOUSE"},
    {"Microsoft Azure SQL Database", "MSAZURESQL"},
    {"Google Cloud SQL for SQL Server", "MSSQL"},
    {"Microsoft SQL Server", "MSSQL"},
    {"IBM DB2 for LUW", "DB2"},
    {"IBM DB2 for iSeries and AS/400", "DB2"},
    {"IBM DB2 for z/OS and OS/390", "DB2"},
    {"Oracle", "ORACLE"},
    {"Informix", "INFORMIX"},
    {"Amazon Aurora (compatibility with MySQL)", "MYSQL"},
    {"Google Cloud SQL for MySQL", "MYSQL"},
    {"SingleStoreDB", "SINGLESTOREDB"},
    {"PostgreSQL", "POSTGRE"},
    {"Amazon Aurora (compatibility with PostgreSQL)", "POSTGRE"},
    {"Google Cloud SQL for PostgreSQL", "POSTGRE"},
    {"Amazon Redshift", "REDSHIFT"},
};

} // namespace

bool optionTextToBool(const QString& text)
{
    return text.compare("YES", Qt::CaseInsensitive) == 0 || text.compare("TRUE", Qt::CaseInsensitive) == 0;
}

QString optionTextToYN(const QString& text)
{
    return optionTextToBool(text) ? "Yes" : "No";
}

OptionManager* OptionManager::getInstance(const QString& path, QWizard* wizard)
{
    if (!m_self)
        m_self = new OptionManager(path, wizard);
    return m_self;
}

OptionManager::OptionManager(const QString& path, QWizard* owner)
    : wizard(owner), cataloguePath(path)
{
    initOptionResources();
    loadFromXML();
}

OptionManager::~OptionManager()
{
    clearCatalogue();
    if (m_self == this)
        m_self = nullptr;
}

void OptionManager::clearCatalogue()
{
    qDeleteAll(options);
    qDeleteAll(hiddenOptions);
    options.clear();
    optionsByName.clear();
    hiddenNames.clear();
    hiddenOptions.clear();
}

void OptionManager::loadFromXML()
{
    clearCatalogue();
    WzdOptionReader reader(cataloguePath);
    options = reader.parse();
    optionsByName = reader.optionsByName;
    hiddenNames = reader.hiddenNames;
    hiddenOptions = reader.hiddenOptions;
}

void OptionManager::loadCatalogue(const QString& path)
{
    cataloguePath = path;
    loadFromXML();
}

bool OptionManager::takeFor(QWizard* owner, const QString& path)
{
    if (wizard == owner && !wizard.isNull())
        return false;
    wizard = owner;
    targetDirection.clear();
    projectIniPath.clear();
    validIni = true;
    loadCatalogue(path);
    return true;
}

void OptionManager::setIniFilePath(const QString& path)
{
    m_iniFilePath = path;
}

QString OptionManager::iniFilePath() const
{
    return m_iniFilePath;
}

void OptionManager::setTargetDirection(const QString& target)
{
    targetDirection = target;
}

bool OptionManager::isValidIni() const
{
    return validIni;
}

WzdOption* OptionManager::getOption(QString nameWzd)
{
    return optionsByName.value(nameWzd, nullptr);
}

QString OptionManager::getOptionValue(QString nameWzd, bool defaultIfEmpty)
{
    for (const WzdOption* option : std::as_const(options))
        if (option->nameWzd == nameWzd)
            return defaultIfEmpty && option->value.isEmpty() ? option->defaultValue : option->value;
    return QString();
}

QString OptionManager::getOptionValue(QString nameWzd, QString fallback)
{
    for (const WzdOption* option : std::as_const(options))
        if (option->nameWzd == nameWzd)
            return option->value;
    return fallback;
}

bool OptionManager::setOptionValue(QString nameWzd, QString value)
{
    for (WzdOption* option : std::as_const(options)) {
        if (option->nameWzd == nameWzd) {
            option->value = value;
            option->changed = true;
            return true;
        }
    }
    return false;
}

bool OptionManager::setOptionValue(QString section, QString key, QString value)
{
    const QString name = wzdName(section, key);
    return !name.isEmpty() && setOptionValue(name, value);
}

QString OptionManager::cmdName(QString section, QString key)
{
    for (const WzdOption* option : std::as_const(options))
        if (option->sectionName == section && option->name == key)
            return option->commandLineName;
    return QString();
}

QString OptionManager::wzdName(QString section, QString key)
{
    for (const WzdOption* option : std::as_const(options))
        if (option->sectionName == section && option->name == key)
            return option->nameWzd;
    return QString();
}

bool OptionManager::getOptionExistsInFile(const QString& nameWzd) const
{
    for (const WzdOption* option : options)
        if (option->nameWzd == nameWzd)
            return option->inFile;
    return false;
}

QStringList OptionManager::getComboBoxValues(QString nameWzd)
{
    const WzdOption* option = getOption(nameWzd);
    if (!option)
        return {};
    return validValuesHelper.getOptionValidValuesAsStringList(option->validValues);
}

QString OptionManager::toFileForm(const WzdOption& option, const QString& value)
{
    const _VALID_VALUES list = validValuesHelper.getOptionValidValues(option.validValues);
    const int b = optionTextToBool(value) ? 1 : 0;
    const int n = OptionManagerHelper::defaultValueINT(value);
    for (int i = 0; i < list.count; ++i) {
        const _OPTION_VALID_VALUE& entry = list.entries[i];
        if ((option.type == "BOOL" && entry.value == b) ||
            (option.type == "UINT" && value == QString::fromUtf8(entry.label)) ||
            (option.type == "UINT" && i == n))
            return QString::fromUtf8(entry.text);
    }
    return value;
}

QString OptionManager::getOptionValueEx(QString nameWzd, QString fallback)
{
    for (const WzdOption* option : std::as_const(options))
        if (option->nameWzd == nameWzd && option->validValues != "NULL")
            return toFileForm(*option, option->value);
    return fallback;
}

QString OptionManager::getOptionTypedValue(QString nameWzd, QString fallback)
{
    for (const WzdOption* option : std::as_const(options)) {
        if (option->nameWzd != nameWzd)
            continue;
        if (option->validValues != "NULL" && option->type == "UINT") {
            const _VALID_VALUES list = validValuesHelper.getOptionValidValues(option->validValues);
            for (int i = 0; i < list.count; ++i)
                if (option->value == QString::fromUtf8(list.entries[i].text))
                    return QString::number(list.entries[i].value);
        }
        return option->value;
    }
    return fallback;
}

void OptionManager::convertValues()
{
    for (WzdOption* option : std::as_const(options)) {
        QString v = option->value;
        const bool listed = option->validValues != "NULL";
        if (v.isEmpty() && (!option->inFile || listed))
            v = option->defaultValue;
        if (listed) {
            const _VALID_VALUES list = validValuesHelper.getOptionValidValues(option->validValues);
            const int b = optionTextToBool(v) ? 1 : 0;
            const int n = OptionManagerHelper::defaultValueINT(v);
            for (int i = 0; i < list.count; ++i) {
                const _OPTION_VALID_VALUE& entry = list.entries[i];
                if (option->type == "BOOL" && entry.value == b) {
                    v = QString::fromUtf8(entry.text);
                    break;
                }
                if (option->type == "UINT" && v == QString::fromUtf8(entry.text)) {
                    v = QString::fromUtf8(entry.label);
                    break;
                }
                // A constant selects its entry by position; later entries
                // are then compared with the display text it gave.
                if (option->type == "UINT" && i == n)
                    v = QString::fromUtf8(entry.label);
            }
        }
        option->value = v;
    }
}

QString OptionManager::getTargetIniSectionName(QString target) const
{
    for (const TargetSection& t : kTargetSections)
        if (target.compare(QLatin1String(t.target), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(t.section);
    return target;
}

void OptionManager::updateHiddenOptions(QString target)
{
    if (target.compare("MariaDB", Qt::CaseInsensitive) == 0)
        target = "MySQL";
    const QString section = getTargetIniSectionName(target);
    if (section.isEmpty())
        return;
    for (const QString& name : std::as_const(hiddenNames)) {
        const WzdOption* source = nullptr;
        for (auto it = hiddenOptions.constFind(name); it != hiddenOptions.cend() && it.key() == name; ++it) {
            if (it.value()->sectionName.compare(section, Qt::CaseInsensitive) == 0) {
                source = it.value();
                break;
            }
        }
        if (!source) {
            for (const WzdOption* option : std::as_const(options)) {
                if (option->name == name) {
                    source = option;
                    break;
                }
            }
        }
        if (!source)
            continue;
        const QString value = source->defaultValue;
        const QString key = source->name;
        for (WzdOption* option : std::as_const(options)) {
            if (option->name == key) {
                option->value = value;
                option->changed = true;
            }
        }
    }
}

void OptionManager::updateHiddenOptions(DB_VERSION_INFO version)
{
    const DB_INFO_ROW& row = VQDB::DbinfoHelper::getInstance().findDbInfo(version);
    updateHiddenOptions(QString::fromUtf8(row.wizardName.c_str()));
}

bool OptionManager::needCryptPassword(QString section)
{
    // The list the converter unscrambles by, so the two never differ.
    for (const char* s : morvane::scramble::kScrambledPasswordSections)
        if (section == QLatin1String(s))
            return true;
    return false;
}

void OptionManager::setSourceDbmsNameProvider(std::function<QString()> provider)
{
    sourceDbmsName = std::move(provider);
}

void OptionManager::setMessageSink(MessageSink sink)
{
    messageSink() = std::move(sink);
}

void OptionManager::showMessage(MessageKind kind, const QString& text) const
{
    if (messageSink()) {
        messageSink()(kind, text);
        return;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        qWarning("%s", qPrintable(text));
        return;
    }
    const QString title = "Velmora Morvane Wizard";
    if (kind == MessageKind::Critical)
        QMessageBox::critical(wizard, title, text);
    else
        QMessageBox::warning(wizard, title, text);
}

} // namespace MorvaneDMWzd
