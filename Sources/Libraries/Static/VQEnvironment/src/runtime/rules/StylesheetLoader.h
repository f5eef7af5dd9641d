// Loading of rule stylesheets and rule data files from the rule folder of
// the current mode (see RulesFolder.h), with the alternative names they may
// be stored under, unpacking of rule archives, splicing of sub-stylesheets
// and inlining of imported and included stylesheets, so that the XSLT
// engine always receives one self-contained text.
//
// Names are relative to the rule folder and may hold sub-folders
// ("Manual/", ".Precompiled/"). Results are 0 on success and -1 on failure;
// nothing here throws for a missing or unreadable file. A rule archive that
// cannot be unpacked is a failure and is written to the log.
#pragma once

#include "runtime/rules/RulesFolder.h"
#include "strings/U8CString.h"

#include <string>
#include <vector>

// Reads the whole file as bytes; -1 (out unchanged) when it cannot be opened
// or is not a regular file.
int ReadFromFile(std::string& out, const std::string& path);

// A rule data file: tries name, then name + "_". On failure out is emptied.
int LoadXMLFromFile(Vqe::U8CString& out, const Vqe::U8CString& name);

// A rule stylesheet: tries name, name + "_", then the name's stem with
// ".crs" and ".cr" (each also with "_"). On failure out is left as it was.
int LoadXSLTFromFile(std::string& out, const std::string& name);

// Whether the stylesheet exists; for an archive, unused receives the flag
// of its header (a plain stylesheet leaves it as it was).
int LoadXSLTFromFileEx(bool& unused, const std::string& name);

// Appends the templates of a sub-stylesheet (from its "<!-- From:" mark to
// its last "</xslt:template>") after the last "</xslt:template>" of
// stylesheet.
int LoadSubXSLT(std::string& stylesheet, const std::string& name);

// Inlines every <xslt:import href="..."/>, then every <xslt:include .../>,
// recursively. first, second and third (rule set, source, target) select
// the conditional sections of global-variable stylesheets. On failure the
// text is left as it was; a cycle of imports is reported and fails.
int ImportResolveFile(Vqe::U8CString& text, const Vqe::U8CString& first, const Vqe::U8CString& second,
                      const Vqe::U8CString& third);
int ImportResolveFile(Vqe::U8CString& text, const Vqe::U8CString& marker, const Vqe::U8CString& first,
                      const Vqe::U8CString& second, const Vqe::U8CString& third);

// The text without its XML declarations (and the line breaks after them).
std::string remove_xml_header(const std::string& text);

namespace Vqe::Rules {

// The same operations against an explicit rule location; the public
// functions above call these with CurrentRuleLocation().
int LoadXMLFromFile(const RuleLocation& location, std::string& out, const std::string& name);
int LoadXSLTFromFile(const RuleLocation& location, std::string& out, const std::string& name);
int LoadXSLTFromFileEx(const RuleLocation& location, bool& unused, const std::string& name);
int LoadSubXSLT(const RuleLocation& location, std::string& stylesheet, const std::string& name);
int ImportResolveFile(const RuleLocation& location, std::string& text, const std::string& marker,
                      const std::string& first, const std::string& second, const std::string& third);
int ImportResolveFile(const RuleLocation& location, std::string& text, const std::string& first,
                      const std::string& second, const std::string& third);

// The candidate paths of a stylesheet (xslt true) or data file, in the
// order they are tried.
std::vector<std::string> CandidatePaths(const RuleLocation& location, const std::string& name, bool xslt);

// Whether loaded content is a rule archive: anything that does not start
// with "<" once a byte-order mark and white space are skipped.
bool IsArchivedContent(const std::string& text);

} // namespace Vqe::Rules
