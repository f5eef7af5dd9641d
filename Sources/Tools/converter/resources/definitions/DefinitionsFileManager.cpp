/*
 * Turns a built-in XML template into the definition file for one source database. The constructor
 * picks the template number from kSources; WriteFile checks the source and builds the path, and
 * ReWriteFile loads, formats and saves. In between, formatDefFile parses the text and has
 * addComplexity reduce each leaf entry to a single rating. IsTargetDBSupported tells something
 * only after formatting, because its flag is set during that walk.
 */
#include "resources/definitions/DefinitionsFileManager.h"

#include "dbms/DbInfoAccessors.h"
#include "files/Path.h"
#include "platform/Compat.h"
#include "resources/builtin/MorvaneRcResources.h"
#include "xml/AttributeValue.h"
#include "xml/XmlDocument.h"

#include <libxml/tree.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

struct Source {
    std::uint64_t dbms;
    int subtype;  // -1: any
    std::int32_t templateNumber;
    const char* fileName;
};

constexpr Source kSources[] = {
    {0, -1, 19, "DB2.def"},      // VQDB_DB_DB2
    {1, -1, 22, "Oracle.def"},   // VQDB_DB_ORA
    {2, -1, 21, "MSSQL.def"},    // VQDB_DB_MSSQL
    {4, 1, 23, "SybaseASE.def"}, // VQDB_DB_SYBASE, Adaptive Server Enterprise only
    {7, -1, 20, "Informix.def"}, // VQDB_DB_INFORMIX
};

// A negative subtype accepts any: (1, 5) finds Oracle.def, while (4, 2) finds nothing because that
// row demands subtype 1. The sign is tested first, since -1 cast to unsigned becomes a huge
// number.
const Source* FindSource(std::uint64_t dbms, std::uint64_t subtype)
{
    for (const Source& source : kSources)
        if (source.dbms == dbms && (source.subtype < 0 || static_cast<std::uint64_t>(source.subtype) == subtype))
            return &source;
    return nullptr;
}

// Accepts null, so callers can pass a missing root or sibling without a check.
bool IsElementNamed(xmlNodePtr node, const char* name)
{
    return node && node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

} // namespace

DefinitionsFileManager::DefinitionsFileManager(std::uint64_t sourceDbms, std::uint64_t sourceSubtype,
                                               Vqe::U8CString target, Vqe::U8CString targetDatabase)
    : m_sourceDbms(sourceDbms),
      m_sourceSubtype(sourceSubtype),
      m_target(std::move(target)),
      m_targetDatabase(std::move(targetDatabase))
{
    setDefaultFileResPath();
}

void DefinitionsFileManager::setDefaultFileResPath()
{
    const Source* source = FindSource(m_sourceDbms, m_sourceSubtype);
    // 0 lies outside the resource table, where readResource throws; WriteFile returns 2 before it
    // gets that far.
    m_templateNumber = source ? source->templateNumber : 0;
}

bool DefinitionsFileManager::IsSourceDBSupported() const { return FindSource(m_sourceDbms, m_sourceSubtype) != nullptr; }

Vqe::U8CString DefinitionsFileManager::getDefFilePath(const Vqe::U8CString& folder) const
{
    const Source* source = FindSource(m_sourceDbms, m_sourceSubtype);
    if (!source)
        return Vqe::U8CString();
    return Vqe::Path::Combine(folder, Vqe::U8CString(source->fileName));
}

int DefinitionsFileManager::WriteFile(const Vqe::U8CString& folder)
{
    if (!IsSourceDBSupported())
        return 2;
    return ReWriteFile(getDefFilePath(folder));
}

int DefinitionsFileManager::ReWriteFile(const Vqe::U8CString& path)
{
    const Vqe::U8CString text = VQ::readResource(static_cast<std::uint32_t>(m_templateNumber));
    // Formatting comes before the file is opened, so a template that yields nothing leaves an
    // existing file untouched.
    const Vqe::U8CString formatted = formatDefFile(text);
    if (formatted.IsEmpty())
        return 2;
    m_errorCode = 0;
    m_errorMessage = "";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        // errno is saved first, before another call can change it.
        m_errorCode = static_cast<std::uint32_t>(errno);
        m_errorMessage = Vqe::Compat::GetLastErrorMessage();
        return 1;
    }
    std::fwrite(formatted.c_str(), 1, std::strlen(formatted.c_str()), file);
    std::fclose(file);
    return 0;
}

Vqe::U8CString DefinitionsFileManager::formatDefFile(const Vqe::U8CString& text)
{
    if (text.IsEmpty())
        return Vqe::U8CString();
    Vqe::XmlDocument document = Vqe::XmlDocument::createDocumentXml(Vqe::u8string(text.c_str()));
    xmlDocPtr doc = document.isDocument() ? document.getDoc() : nullptr;
    if (!doc)
        return Vqe::U8CString();
    Vqe::U8CString result;
    xmlNodePtr root = xmlDocGetRootElement(doc);
    // With any other root element the result stays empty, which ReWriteFile reports as 2.
    if (IsElementNamed(root, "Definition")) {
        for (xmlNodePtr group = root->children; group; group = group->next) {
            if (!IsElementNamed(group, "InclusionGroup"))
                continue;
            for (xmlNodePtr targets = group->children; targets; targets = targets->next)
                if (IsElementNamed(targets, "Targets"))
                    addComplexity(Vqe::XmlNode(targets), m_target);
        }
        result = Vqe::U8CString(Vqe::XmlDocument::save(document, false, true).c_str());
    }
    // The tree is released by hand, and only after save has turned it into text.
    xmlFreeDoc(doc);
    return result;
}

void DefinitionsFileManager::addComplexity(Vqe::XmlNode container, const Vqe::U8CString& target)
{
    for (xmlNodePtr entry = container.getNode() ? container.getNode()->children : nullptr; entry; entry = entry->next) {
        if (entry->type != XML_ELEMENT_NODE || !entry->children)
            continue;
        // Entries are told apart by position. In indented XML the first child is whitespace text,
        // so the second is the first element; if that is a Target, the entry is a container and
        // its children are walked in turn. Otherwise it is a leaf to be rated.
        xmlNodePtr second = entry->children->next;
        if (IsElementNamed(second, "Target")) {
            addComplexity(Vqe::XmlNode(entry), target);
            continue;
        }
        const Vqe::u8string rating = getComplexity(Vqe::XmlNode(entry->children), Vqe::u8string(target.c_str()));
        // An empty rating still counts the target as supported but sets no attribute.
        // kNotSupported changes neither the attribute nor the flag.
        if (rating != Vqe::u8string(kNotSupported)) {
            if (!rating.empty())
                xmlSetProp(entry, reinterpret_cast<const xmlChar*>("complexity"),
                           reinterpret_cast<const xmlChar*>(rating.c_str()));
            m_targetSupported = true;
        }
        // Must follow the rating, which is read from the very elements freed here.
        removeChild(Vqe::XmlNode(entry));
    }
}

Vqe::u8string DefinitionsFileManager::getComplexity(Vqe::XmlNode first, const Vqe::u8string& name)
{
    return getComplexity(first, name, false);
}

// Walks the siblings from first on, and the first match decides. The name only has to occur within
// the target attribute: "B" matches target="A,B".
Vqe::u8string DefinitionsFileManager::getComplexity(Vqe::XmlNode first, const Vqe::u8string& name, bool secondWalk)
{
    for (xmlNodePtr node = first.getNode(); node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        const bool followsDatabase = Vqe::XmlAttributeText(node, "dbComplexity") == "yes";
        if (secondWalk && followsDatabase)
            continue;
        if (Vqe::XmlAttributeText(node, "target").find(name.c_str()) == std::string::npos)
            continue;
        if (!followsDatabase)
            return Vqe::u8string(Vqe::XmlAttributeText(node, "value").c_str());
        // The rating follows the target database: the same database as the
        // source keeps the code where it is.
        if (GetDbIndexByName(m_targetDatabase) == static_cast<int>(m_sourceDbms))
            return Vqe::u8string("low");
        // Starts over at the first sibling, now looking for the database's name. If no plain
        // element has it, the answer is kNotSupported.
        return getComplexity(first, Vqe::u8string(m_targetDatabase.c_str()), true);
    }
    return Vqe::u8string(kNotSupported);
}

// Removes all element children of the entry, not just one; text nodes stay, and so does the
// attribute set on the entry itself.
void DefinitionsFileManager::removeChild(Vqe::XmlNode entry)
{
    xmlNodePtr node = entry.getNode() ? entry.getNode()->children : nullptr;
    while (node) {
        // The successor is read before the node is freed, as its link is gone afterwards.
        xmlNodePtr next = node->next;
        if (node->type == XML_ELEMENT_NODE) {
            xmlUnlinkNode(node);
            xmlFreeNode(node);
        }
        node = next;
    }
}
