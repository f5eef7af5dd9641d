/*
 * Reads the naming options from an options document and passes them to the source database's name
 * normaliser. ReadTranslateRuleOptions parses the text, collects the section and name pairs it
 * knows and turns them into a TranslateRuleOptions. TransformContext::InitOptions keeps the raw
 * text, combines those rules with settings of the source and target databases, and configures the
 * normaliser in two calls. The performance option is read separately, from the source database's
 * option set.
 */
#include "context/ContextOptions.h"

#include <libxml/parser.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "access/CVQDBOptionWrapper.h"
#include "context/TransformContext.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "names/converter/NormalizeName.h"
#include "xml/AttributeValue.h"

namespace xsltwrap {

namespace {

// The type is tested first because text and comment nodes also appear among the children.
bool IsElement(xmlNodePtr node, const char* name) {
    return node && node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// An absent attribute and an empty one both return an empty string; present tells them apart.
std::string Attr(xmlNodePtr node, const char* name, bool* present = nullptr) {
    auto value = Vqe::XmlAttributeValue(node, name);
    if (present)
        *present = value.has_value();
    return value ? std::move(*value) : std::string();
}

} // namespace

bool OptionFlag(const std::string& value) { return !(!value.empty() && value[0] == '0'); }

// The added 1 keeps 0 free to mean no change: with the change option at "1", a column case of "0"
// gives 1 and "2" gives 3. An absent column case reads as 0 and so also gives 1.
std::uint64_t TranslateRuleOptions::CaseChange() const {
    if (std::strtol(changeColumnNameCase.c_str(), nullptr, 10) > 0)
        return static_cast<std::uint64_t>(std::strtol(columnNameCase.c_str(), nullptr, 10) + 1);
    return 0;
}

// When it returns false, out is left untouched, since its fields are assigned only after the
// document has been read.
bool ReadTranslateRuleOptions(const std::string& optionsXml, TranslateRuleOptions& out) {
    xmlDocPtr doc = xmlReadMemory(optionsXml.data(), static_cast<int>(optionsXml.size()), "", nullptr, XML_PARSE_NONET);
    if (!doc)
        return false;
    xmlNodePtr root = xmlDocGetRootElement(doc);
    xmlNodePtr options = nullptr;
    // Takes the first Options element directly below the root; one that is nested deeper, or is
    // the root itself, does not count.
    for (xmlNodePtr child = root ? root->children : nullptr; child && !options; child = child->next)
        if (IsElement(child, "Options"))
            options = child;
    if (!options) {
        xmlFreeDoc(doc);
        return false;
    }
    std::map<std::pair<std::string, std::string>, std::string> values;
    // Pairs outside this table are ignored, so a newly supported option needs a row here as well
    // as a get below.
    static const std::pair<const char*, const char*> kRead[] = {
        {"DDL", "REPLACE_NOT_ALLOWED_CHARS"},
        {"DDL", "REMOVE_NOT_ALLOWED_CHARS"},
        {"DDL", "REPLACE_NOT_ALLOWED_CHARS_FPOS"},
        {"DDL", "REMOVE_NOT_ALLOWED_CHARS_FPOS"},
        {"DDL", "TRIM_NAMES_EXCEEDING_MAX_LEN"},
        {"DDL", "TRIM_RULE_ALPHANUM_ONLY"},
        {"DDL", "TRIM_RULE_CONSONANTS_ONLY"},
        {"DDL", "TRIM_RULE_LEFTTRIM"},
        {"DDL", "TRIM_RULE_ALPHANUM_STOP_WHEN_LIMIT_REACHED"},
        {"DDL", "TRIM_RULE_CONSONANTS_STOP_WHEN_LIMIT_REACHED"},
        {"DDL", "OUTSCHEMA"},
        {"DDL", "EMPTY_SCHEMA"},
        {"DDL", "REPLACE_RESERVED_WORDS"},
        {"DDL", "COLUMN_NAME_CASE"},
        {"_WZD_DDL", "CHANGE_COLUMNNAMECASE"},
    };
    for (xmlNodePtr option = options->children; option; option = option->next) {
        if (!IsElement(option, "Option"))
            continue;
        std::string section = Attr(option, "section"), name = Attr(option, "name");
        for (const auto& [s, n] : kRead) {
            if (section != s || name != n)
                continue;
            bool present = false;
            std::string value = Attr(option, "value", &present);
            // A later entry for the same pair replaces the earlier one, even with an empty value,
            // but an entry without a value attribute leaves it as it was.
            if (present)
                values[{s, n}] = value;
        }
    }
    xmlFreeDoc(doc);
    // An option not in the document gives an empty text, which OptionFlag turns into true. The
    // flags below are therefore on unless their value starts with "0".
    auto get = [&](const char* section, const char* name) {
        auto found = values.find({section, name});
        return found == values.end() ? std::string() : found->second;
    };
    out.replaceNotAllowed = get("DDL", "REPLACE_NOT_ALLOWED_CHARS");
    out.replaceNotAllowedFpos = get("DDL", "REPLACE_NOT_ALLOWED_CHARS_FPOS");
    out.outSchema = get("DDL", "OUTSCHEMA");
    out.replaceReservedWords = get("DDL", "REPLACE_RESERVED_WORDS");
    out.columnNameCase = get("DDL", "COLUMN_NAME_CASE");
    out.changeColumnNameCase = get("_WZD_DDL", "CHANGE_COLUMNNAMECASE");
    out.removeNotAllowed = OptionFlag(get("DDL", "REMOVE_NOT_ALLOWED_CHARS"));
    out.removeNotAllowedFpos = OptionFlag(get("DDL", "REMOVE_NOT_ALLOWED_CHARS_FPOS"));
    out.trimNamesExceedingMaxLen = OptionFlag(get("DDL", "TRIM_NAMES_EXCEEDING_MAX_LEN"));
    out.trimAlphanumOnly = OptionFlag(get("DDL", "TRIM_RULE_ALPHANUM_ONLY"));
    out.trimConsonantsOnly = OptionFlag(get("DDL", "TRIM_RULE_CONSONANTS_ONLY"));
    out.trimLeftTrim = OptionFlag(get("DDL", "TRIM_RULE_LEFTTRIM"));
    out.trimAlphanumStop = OptionFlag(get("DDL", "TRIM_RULE_ALPHANUM_STOP_WHEN_LIMIT_REACHED"));
    out.trimConsonantsStop = OptionFlag(get("DDL", "TRIM_RULE_CONSONANTS_STOP_WHEN_LIMIT_REACHED"));
    out.emptySchema = OptionFlag(get("DDL", "EMPTY_SCHEMA"));
    return true;
}

bool TransformContext::InitOptions(const Vqe::U8CString& optionsXml) {
    // Stored before parsing, so the context holds the new text even when the call then returns
    // false.
    m_strOptionsXml = optionsXml;
    TranslateRuleOptions rules;
    if (!ReadTranslateRuleOptions(std::string(optionsXml.bytes()), rules))
        return false;

    IVQDBDatabaseInfo2* source = m_dbInfoHelper.source.get();
    IVQDBDatabaseInfo2* target = m_dbInfoHelper.target.get();
    long quotedCase = 0, identifierCase = 0;
    if (target)
        target->get_QuotedIdentifierCase(&quotedCase);
    if (source)
        source->get_IdentifierCase(&identifierCase);
    // Keeps the low 16 bits as an unsigned number: 2 stays 2, while -1 becomes 65535.
    auto low16 = [](long v) { return static_cast<std::int64_t>(static_cast<std::uint16_t>(v)); };

    bool removePrefix = false;
    CVQDBOptionWrapper::GetOptSetStrParam(source, "REMOVE_VAR_PREFIX", removePrefix);
    Vqe::U8CString prefix;
    // With REMOVE_VAR_PREFIX on, the prefix stays empty and VAR_PREFIX is not consulted.
    if (!removePrefix)
        CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(source, "VAR_PREFIX", prefix);
    int dblinkToSchema = 0;
    CVQDBOptionWrapper::GetOptSetParam<int>(source, "CONVERT_DBLINK_TO_SCHEMA", dblinkToSchema);
    // A value of 1 overrides the document: whatever OUTSCHEMA and EMPTY_SCHEMA say, the normaliser
    // gets an empty schema and a false flag.
    if (dblinkToSchema == 1) {
        rules.outSchema.clear();
        rules.emptySchema = false;
    }
    CNormalizeName* normaliser = source ? source->GetIdentifierConverter() : nullptr;
    // Without a source or a converter there is nothing to configure, but the options were read, so
    // this still counts as success.
    if (!normaliser)
        return true;
    normaliser->SetTranslateRules(rules.removeNotAllowed, rules.replaceNotAllowed.c_str(), rules.removeNotAllowedFpos,
                                  rules.replaceNotAllowedFpos.c_str(), rules.trimNamesExceedingMaxLen,
                                  rules.trimAlphanumOnly, rules.outSchema.c_str(), rules.emptySchema, "",
                                  rules.replaceReservedWords.c_str(), low16(identifierCase), low16(quotedCase),
                                  rules.CaseChange(), prefix.c_str());
    normaliser->SetAdditionalTranslateRules(rules.trimConsonantsOnly, rules.trimLeftTrim, rules.trimAlphanumStop,
                                            rules.trimConsonantsStop);
    return true;
}

void TransformContext::SetOptimizationByPerfomanceOption() {
    // Starts from the present value and is stored back only when the lookup reports success, so a
    // missing option keeps the earlier setting.
    bool value = m_bOptimizationByPerformance;
    if (CVQDBOptionWrapper::GetOptSetParam<bool>(m_dbInfoHelper.source.get(), "OPTIMIZATION_BY_PERFOMANCE", value))
        m_bOptimizationByPerformance = value;
}

} // namespace xsltwrap
