// Runs the plug-in's built-in stylesheets in a test: the stylesheet text
// comes from the plug-in's registry (imports inlined), and the extension
// functions of urn:DatabaseInfo that the sheets call are stand-ins of the
// test tree, which answer from the harness's settings and record what the
// sheets create.
#pragma once

#include "runtime/rules/XsltResourceManager.h"

#include <map>
#include <string>
#include <vector>

namespace morvane::testing {

struct ScriptObject {
    std::string kind;
    std::map<std::string, std::string> attributes;
    std::map<std::string, std::string> options;
    std::vector<int> children;
    int table = -1;  // the table it was attached to
};

struct StylesheetHarness {
    StylesheetHarness();   // registers the functions, defines stylesheets 1 to 19
    ~StylesheetHarness();

    // Text output of stylesheet `id` over the document; params are XPath
    // string values. Throws with libxslt's messages on failure.
    std::string Run(unsigned int id, const std::string& document,
                    const std::map<std::string, std::string>& params = {});
    // Whether the resolved stylesheet compiles; the error text otherwise.
    std::string CompileError(unsigned int id);

    // What the stand-ins answer.
    std::string sourceDB = "POSTGRESQL";
    std::string destDB = "POSTGRESQL";
    int subtype = -1;
    // The target's subtype, as the session gives it (1: MariaDB of the MySQL family).
    int targetSubtype = -1;
    int major = 15;
    int minor = 0;
    char quoteOpen = '"';
    char quoteClose = '"';
    bool foldsToUpper = false;  // how unquoted names read back
    std::string delimiter = ";";
    std::map<std::string, std::string> settings;
    std::map<std::string, std::map<std::string, std::string> > objectOptions;  // id -> option -> value
    std::map<std::string, std::map<std::string, std::string> > columnOptions;  // id -> option -> value
    std::map<std::string, std::map<std::string, std::string> > objectAttributes;  // of the document's objects

    // What the sheets made.
    std::map<int, ScriptObject> created;
    std::vector<std::pair<std::string, std::string> > cached;  // kind|schema|name of cached ids
    std::vector<std::string> trace;
    struct Dependency {
        std::string on, of, weight;
        bool operator==(const Dependency&) const = default;
    };
    std::vector<Dependency> depends;
    std::vector<std::pair<std::string, std::string> > datatypeLinks;
    std::map<std::string, std::string> identityMax;  // "table|column" -> the XML answer
    std::vector<std::string> saved;  // ids of the nodes the sheet saved
    // ExecuteQuery: the "<Result>" answer of the first key the query text
    // contains; every text run is kept.
    std::vector<std::pair<std::string, std::string> > queryAnswers;
    std::vector<std::string> queries;

    XsltResourceManager registry;
    static StylesheetHarness* current;
};

} // namespace morvane::testing
