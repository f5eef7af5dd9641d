// The per-transform object through which the XPath extension functions
// reach the transform context, and the start-up hook that registers them.
//
// Every operation a stylesheet can call is declared here once, from the
// binding table (ExtensionFunctions.def). Their bodies live one family per
// file under operations/; an operation that fails throws, and its binding
// turns that into an XPath error.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/XsltWrapper.h"
#include "strings/U8CString.h"
#include "strings/VQEstring.h"
#include "xml/XmlNode.h"
#include "xml/XmlNodeSet.h"

class IVQDBSQLParser;

namespace xsltwrap {

class TransformContext;

// The C++ parameter of each argument kind of the binding table.
using XPathString = const Vqe::U8CString&;
using XPathNumber = double;
using XPathInteger = int;
using XPathBoolean = bool;
using XPathNodeSet = Vqe::XmlNodeSet;

class XSLTWRAP_API Extensions {
public:
    explicit Extensions(TransformContext& context);
    Extensions(const Extensions&) = delete;
    Extensions& operator=(const Extensions&) = delete;
    virtual ~Extensions();

    TransformContext& Context() const { return m_context; }

    // Each transform starts from the context's profiled blocks; the
    // extension functions change only these copies.
    std::map<Vqe::VQEstring, int>& ProfiledBlocks() { return m_pprof; }
    std::deque<int>& OpenProfiledBlocks() { return m_pstack; }

    // The operations of the XPath functions, one per row of the table.
#define MORVANE_XPATH_FUNCTION(xpath, operation, result, count, returns, ...) returns operation(__VA_ARGS__);
#include "extensions/ExtensionFunctions.def"
#undef MORVANE_XPATH_FUNCTION

    // The comment block naming the build and the time of generation that
    // goes in front of a written file; "" when none is due for the target,
    // the file name and its extension (without the dot).
    Vqe::U8CString GenerateVersionTimestampComment(const Vqe::U8CString& fileName, const Vqe::U8CString& extension);
    // ---- database side, without an XPath name ----
    // The XML result cache (flags 0x10 bypass, 0x20 prefix look-up) and the
    // object files of results too large to keep in memory.
    Vqe::XmlNode GetObjectsFromCache(long type, const Vqe::U8CString& part1, const Vqe::U8CString& part2,
                                     const Vqe::U8CString& part3, unsigned long flags);
    void AddXmlToCache(long type, const Vqe::U8CString& part1, const Vqe::U8CString& part2,
                           const Vqe::U8CString& part3, Vqe::XmlNode node);
    Vqe::U8CString GenerateObjectFilePath(const Vqe::U8CString& part1, const Vqe::U8CString& part2,
                                          const Vqe::U8CString& part3);
    // False when the file could not be written whole; nothing is recorded then.
    bool AddObjectsToFile(const Vqe::U8CString& part1, const Vqe::U8CString& part2, const Vqe::U8CString& part3,
                          const Vqe::U8CString& xml);
    Vqe::U8CString FindObjectFile(const Vqe::U8CString& part1, const Vqe::U8CString& part2,
                                  const Vqe::U8CString& part3);
    Vqe::XmlNode GetObjectsFromFile(const Vqe::U8CString& part1, const Vqe::U8CString& part2,
                                    const Vqe::U8CString& part3, unsigned long flags);
    Vqe::U8CString GetAttributeExt(int id, const Vqe::U8CString& name);
    // The live source: a statement's result document, a connection string
    // as XML, and what a synonym finally stands for.
    Vqe::U8CString ExecuteQueryImpl(const Vqe::U8CString& query);
    Vqe::U8CString ConnectionStr2Xml(const Vqe::U8CString& text, bool withRoot);
    int GetSynonymRefType(int kind, const Vqe::U8CString& schema, const Vqe::U8CString& name);
    Vqe::U8CString GetSynonymRefName(int kind, const Vqe::U8CString& schema, const Vqe::U8CString& name);

    // A ready parser for the DBMS or language of that full name, from the
    // context's parser cache or made and cached; false when none can be made.
    bool GetParser(const Vqe::U8CString& name, std::shared_ptr<IVQDBSQLParser>& parser);
    bool CreateParser(const Vqe::U8CString& name, std::shared_ptr<IVQDBSQLParser>& parser);

    // ---- shared file operations ----
    // The run folder (see TransformContext::RunFolder), "" when none.
    Vqe::U8CString CreateDirInResultFolder();
    // A new empty file "TMP" + six characters + extension in the folder; ""
    // when none can be made.
    Vqe::U8CString GenerateUniqueFileName(const Vqe::U8CString& folder, const Vqe::U8CString& extension);
    // Replaces the file with the generated-file comment and the text, written
    // whole; records the path as a target item. False when not written.
    bool WriteToFile(const Vqe::U8CString& path, const Vqe::U8CString& text);
    void SaveSourceItem(const Vqe::U8CString& path);
    void SaveTargetItem(const Vqe::U8CString& path);

    // The locator of the XML data files: the path of the file for that
    // (normalised) name with isFile set, or the XML itself, or "<Error/>".
    Vqe::U8CString GetXMLFileImpl(const Vqe::U8CString& name, Vqe::U8CString& sourcePath, bool& isFile);

    // The core of MakeUniqueLabel; label and scope may be rewritten in place.
    Vqe::U8CString PrivMakeUniqueLabel(Vqe::U8CString& label, Vqe::U8CString& scope);

private:
    TransformContext& m_context;
    std::map<Vqe::VQEstring, int> m_pprof;
    std::deque<int> m_pstack;
};

// Reads the whole file as text (converted from the system encoding when
// convert is set); false when it cannot be opened or holds a zero byte.
bool ReadTextFile(const Vqe::U8CString& path, Vqe::U8CString& text, bool convert);
// The parsed document of an XML file, kept by the context until the stage
// ends; the error node when the file is missing or does not parse.
Vqe::XmlNode OpenXmlFile(TransformContext& context, const Vqe::U8CString& path);
// Whether a name holds a dynamic-SQL marker or is a numbered placeholder.
bool CheckDynamicRegex(const Vqe::U8CString& text);

// Registers the EXSLT modules, then the system's own extension functions
// (ExtensionRegistrars); the shut-down hook undoes it.
void xsltExtensionsInit();
void xsltExtensionsShutdown();

// The families of extension functions add their registration here; each
// function is called at every start-up, after the EXSLT modules.
using ExtensionRegistrar = void (*)();
XSLTWRAP_API void AddExtensionRegistrar(ExtensionRegistrar registrar);

// The entry on top of the stack, or null when no transform runs.
Extensions* CurrentExtensions();

} // namespace xsltwrap
