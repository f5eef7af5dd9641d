#include "WzdOptionReader.h"

#include <QFile>

namespace MorvaneDMWzd {

namespace {

// Options only the wizard knows: its private copies of values that the user
// typed while the converter's own option is off.
const char* const kBuiltInOptions =
    "<root>"
    "<Option nameWzd=\"__DM_WZD_VARIABLE_PREFIX\" type=\"BSTR\" default=\"v_\" IniDataType=\"BSTR\" "
    "CommandLineName=\"NULL\" INIFileSectionName=\"_WZD_DDL\" name=\"VAR_PREFIX\" ValidValues=\"NULL\"/>"
    "<Option nameWzd=\"__DM_WZD_DATETIMEFORMAT\" type=\"BSTR\" default=\"YYYY-MM-DD HH24:MI:SS.FFF\" IniDataType=\"BSTR\" "
    "CommandLineName=\"NULL\" INIFileSectionName=\"_WZD_DATA\" name=\"DATETIME_FORMAT\" ValidValues=\"NULL\"/>"
    "<Option nameWzd=\"__DM_WZD_DATEFORMAT\" type=\"BSTR\" default=\"YYYY-MM-DD\" IniDataType=\"BSTR\" "
    "CommandLineName=\"NULL\" INIFileSectionName=\"_WZD_DATA\" name=\"DATE_FORMAT\" ValidValues=\"NULL\"/>"
    "<Option nameWzd=\"__DM_WZD_TIMEFORMAT\" type=\"BSTR\" default=\"HH24:MI:SS\" IniDataType=\"BSTR\" "
    "CommandLineName=\"NULL\" INIFileSectionName=\"_WZD_DATA\" name=\"TIME_FORMAT\" ValidValues=\"NULL\"/>"
    "<Option nameWzd=\"__DM_WZD_DIVIDEDATAFILEPARTSIZE\" type=\"BSTR\" default=\"2G\" IniDataType=\"BSTR\" "
    "CommandLineName=\"NULL\" INIFileSectionName=\"_WZD_DATA\" name=\"DATAFILE_PART_SIZE\" ValidValues=\"NULL\"/>"
    "</root>";

// Values the wizard starts with that differ from the table's default.
struct InitialValue {
    const char* nameWzd;
    const char* value;
};
const InitialValue kInitialValues[] = {
    {"SOURCEDATABASE2_DSN_TYPE", "0"},
};

} // namespace

WzdOptionReader::WzdOptionReader(const QString& path)
    : m_file(new QFile(path)), m_document(new QDomDocument)
{
    if (m_file->open(QIODevice::ReadOnly)) {
        const QByteArray bytes = m_file->readAll();
        m_file->close();
        if (!m_document->setContent(QString::fromUtf8(bytes), false))
            m_document->clear();
    }
}

WzdOptionReader::~WzdOptionReader()
{
    if (m_file->isOpen())
        m_file->close();
    delete m_file;
    delete m_document;
}

QList<WzdOption*> WzdOptionReader::parse()
{
    const QDomNodeList pages = m_document->documentElement().elementsByTagName("page");
    for (int i = 0; i < pages.size(); ++i)
        parseOptionsElement(pages.at(i).toElement());
    insertOptions();
    initializeOptions();
    return options;
}

void WzdOptionReader::parseOptionsElement(const QDomElement& page)
{
    for (QDomElement e = page.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        parseOptionElement(e);
}

void WzdOptionReader::parseOptionElement(const QDomElement& element)
{
    auto* option = new WzdOption;
    option->commandLineName = element.attribute("CommandLineName");
    option->type = element.attribute("type");
    option->defaultValue = element.attribute("default");
    option->name = element.attribute("name");
    const QString defaultLinux = element.attribute("defaultLinux");
    option->sectionName = element.attribute("INIFileSectionName");
    option->nameWzd = element.attribute("nameWzd");
    option->validValues = element.attribute("ValidValues");
    const QString hidden = element.attribute("Hidden");
    if (!defaultLinux.isEmpty())
        option->defaultValue = defaultLinux;
    option->value = option->defaultValue;

    if (!hidden.isEmpty()) {
        if (!hiddenNames.contains(option->name))
            hiddenNames.append(option->name);
        // QMultiMap::insert puts a new entry before those of the same key.
        hiddenOptions.insert(option->name, option);
        return;
    }
    options.append(option);
    optionsByName.insert(option->nameWzd, option);
}

void WzdOptionReader::insertOptions()
{
    QDomDocument builtIn;
    builtIn.setContent(QString::fromUtf8(kBuiltInOptions), false);
    const QDomNodeList list = builtIn.documentElement().elementsByTagName("Option");
    for (int i = 0; i < list.size(); ++i)
        parseOptionElement(list.at(i).toElement());
}

void WzdOptionReader::initializeOptions()
{
    for (WzdOption* option : std::as_const(options))
        for (const InitialValue& initial : kInitialValues)
            if (option->nameWzd == QLatin1String(initial.nameWzd))
                option->value = QString::fromLatin1(initial.value);
}

} // namespace MorvaneDMWzd
