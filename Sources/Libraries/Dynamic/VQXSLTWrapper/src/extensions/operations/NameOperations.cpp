// Identifier preparation and normalisation: single names put into the form
// the source or the target writes them, HiRDB procedure names repaired,
// identifiers normalised once per run, COBOL data names shortened and cut,
// and the converter told to forget the names of one kind.
//
// The other name families live in operations/names/, the data types in
// operations/types/ and the table columns in operations/database/.
#include "extensions/Extensions.h"

#include <cstdlib>
#include <string>

#include "dbms/IdentifierRules.h"
#include "dbms/NameSplitting.h"
#include "extensions/operations/names/NameSupport.h"
#include "names/converter/NormalizeName.h"

namespace xsltwrap {

namespace {

bool IsOracle(const DB_VERSION_INFO& version) { return version.dbmsType == VQDB_DB_ORA; }

} // namespace

Vqe::U8CString Extensions::PrepareObjectName(const Vqe::U8CString& name, const Vqe::U8CString& kindName)
{
    auto source = database::Source(m_context);
    CNormalizeName* converter = source ? source->GetIdentifierConverter() : nullptr;
    if (!converter)
        return name;
    const auto kind = static_cast<uint64_t>(VQDBIdentifierStringToType(kindName));
    if (kind == kNameKindDataTypeName)
        return converter->PrepareSingleObjectNameSource(name, kind, source);
    // The stylesheets pass names as the catalogue stores them. Delimited
    // here, a name that begins and ends with a quote of its own keeps it:
    // the preparation drops only the delimiters it is given.
    std::string delimited = "`";
    for (const char c : name.str())
        delimited += c == '`' ? std::string("``") : std::string(1, c);
    delimited += "`";
    return converter->PrepareSingleObjectNameSource(Vqe::U8CString(delimited), kind, source);
}

Vqe::U8CString Extensions::PrepareObjectNameDest(const Vqe::U8CString& nameIn, const Vqe::U8CString& kindName)
{
    CLogWrapper::WriteTraceF("Translator> PrepareObjectNameDest source: %s\n", nameIn.c_str());
    const int64_t kind = names::KindOfTableOnly(m_context, kindName);
    Vqe::U8CString name = TrimDelimited(nameIn);
    const DB_VERSION_INFO source = names::SourceVersion(m_context), target = names::TargetVersion(m_context);
    const bool parameter = kindName.CompareNoCase("PARAMETER") == 0;
    if (!(source.dbmsType == VQDB_DB_MSSQL && IsOracle(target) && CheckDynamicRegex(name))) {
        auto sourceInfo = database::Source(m_context);
        CNormalizeName* converter = sourceInfo ? sourceInfo->GetIdentifierConverter() : nullptr;
        if (!IsOracle(target) || kindName.CompareNoCase("TABLE") != 0) {
            Vqe::U8CString trim;
            if (names::SourceText(m_context, "TRIM_NAMES_EXCEEDING_MAX_LEN", trim) && trim.CompareNoCase("1") == 0 &&
                !parameter) {
                const int limit = GetDBMSMaxIdentifierSize(kind, target, name.c_str());
                if (limit > 0 && name.GetLength() > limit)
                    name = name.Left(limit);
            }
        } else if (converter) {
            uint64_t reasons = 0;
            name = converter->ConvertIdentifier(0, 0, name, reasons, Vqe::U8CString());
        }
        if (converter)
            name = converter->PrepareSingleObjectName(name, static_cast<uint64_t>(kind), database::Target(m_context),
                                                      parameter ? static_cast<uint64_t>(kPrepareParameter) : uint64_t{0});
    }
    CLogWrapper::WriteTraceF("Translator> PrepareObjectNameDest target: %s\n", name.c_str());
    return name;
}

Vqe::U8CString Extensions::PrepareIdentifier(const Vqe::U8CString& kindName, const Vqe::U8CString& name)
{
    if (IsOracle(names::SourceVersion(m_context)) && names::TargetVersion(m_context).dbmsType == VQDB_DB_HIRDB &&
        VQDBIdentifierStringToType(kindName) == 6)
        return VQDBReplaceInvalidHirdbProcedureNameSymbols(name.c_str());
    return name;
}

// Cached for the life of the context: later stages must see the form the
// first stage wrote, even when the options changed in between.
Vqe::U8CString Extensions::NormalizeIdentifier(const Vqe::U8CString& identifier)
{
    TextMap& cache = m_context.m_normalizedIdentifiers;
    auto found = cache.find(identifier);
    if (found != cache.end())
        return found->second;
    Vqe::U8CString form = database::Helper(m_context).GetNormalizeIdentifier(identifier.c_str());
    const int64_t source = names::SourceVersion(m_context).dbmsType;
    if (source == VQDB_DB_MSSQL) {
        // A dynamic identifier's trailing blank is part of the text around it.
        if (names::HoldsDynamicMarker(identifier))
            form.TrimLeft();
        else
            form.Trim();
    } else if (source == VQDB_DB_4GL_PROGRESS) {
        Vqe::U8CString target;
        if (names::SourceText(m_context, "TARGET_DB", target) && target == Vqe::U8CString("MSSQLServer")) {
            form.Trim();
            form.Trim("[]");
        }
    }
    cache.emplace(identifier, form);
    return form;
}

Vqe::U8CString Extensions::NormalizeCobolIdentifier(const Vqe::U8CString& identifierIn, const Vqe::U8CString& cut)
{
    if (!IsOracle(names::TargetVersion(m_context)))
        return Vqe::U8CString();
    CLogWrapper::WriteTraceF("\nTranslator> NormalizeCobolIdentifier started...\nInput identifier: %s, chopLen = %s ",
                             identifierIn.c_str(), cut.c_str());
    Vqe::U8CString identifier = identifierIn;
    const long long limit = 30 - names::LeadingInteger(cut);
    if (limit > 0 && limit < identifier.GetLength()) {
        identifier.Replace("-", "");
        identifier.Replace("_", "");
        if (identifier.GetLength() > limit)
            identifier = identifier.Left(static_cast<int>(limit));
    }
    CLogWrapper::WriteTraceF("\nTranslator> NormalizeCobolIdentifier result = %s", identifier.c_str());
    return identifier;
}

// An empty separator cuts nothing.
Vqe::U8CString Extensions::CorrectCOBOLName(const Vqe::U8CString& name, const Vqe::U8CString& separator, double countIn)
{
    const long long count = static_cast<long long>(countIn);
    if (count < 1 || separator.IsEmpty())
        return name;
    const std::string_view text = name.bytes(), sep = separator.bytes();
    size_t from = 0;
    for (long long hit = 1;; ++hit) {
        const size_t at = text.find(sep, from);
        if (at == std::string_view::npos)
            return name;
        if (hit == count)
            return Vqe::U8CString(std::string(text.substr(at + 1)).c_str());
        from = at + 1;
    }
}

Vqe::U8CString Extensions::RemoveIdentifiers(const Vqe::U8CString& kindName)
{
    auto source = database::Source(m_context);
    if (CNormalizeName* converter = source ? source->GetIdentifierConverter() : nullptr)
        converter->RemoveIdentifiers(static_cast<int>(VQDBIdentifierStringToType(kindName)));
    return Vqe::U8CString();
}

} // namespace xsltwrap
