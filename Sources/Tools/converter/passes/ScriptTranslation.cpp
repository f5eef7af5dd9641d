// A generated script, or one name, through the two rule stylesheets that
// turn source-dialect identifiers into the target's.
#include "driver/Morvane.h"

#include "passes/TranslationDocument.h"

#include "interfaces/IVQDBSQLConverter2.h"
#include "interfaces/IVQDBSQLTranslator.h"

namespace {

// The rule stylesheets that translate marked identifiers.
constexpr std::uint64_t kIdentifierStages[] = {192, 193};

} // namespace

Vqe::U8CString Morvane::TranslateScript(const Vqe::U8CString& text) const
{
    if (!m_spSQLConverter)
        return {};
    std::shared_ptr<IVQDBSQLTranslator> translator = m_spSQLConverter->get_Translator();
    if (!translator)
        return {};
    const Vqe::U8CString document(Passes::TranslationDocument(text.str()));
    for (std::uint64_t stage : kIdentifierStages)
        translator->set_UsingXSLT(stage);
    Vqe::U8CString output;
    // The conversion uses the run's one converter; it changes no setting a
    // caller of this const operation could observe.
    const int converted = const_cast<Morvane*>(this)->ConvertDBObject(document, output, true);
    translator->reset_UsingXSLT();
    return converted == 0 ? output : Vqe::U8CString();
}

Vqe::U8CString Morvane::GetTranslatedName(const char* name, const char* table, unsigned long kind)
{
    const Vqe::U8CString marked = kind == 17 ? GetTranslatedColName(name, table) : GetTranslatedObjectName(name, kind);
    return TranslateScript(marked);
}
