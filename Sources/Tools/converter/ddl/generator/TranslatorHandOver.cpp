#include "ddl/generator/GeneratorText.h"

#include "extraction/TranslatorAccess.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/IVQDBSQLConverter2.h"

#include <string>

namespace DDL {

// The driver keeps the translator the converter plug-in works with, so that
// its reports name the script being written; without a plug-in the
// driver's information stays as it is.
void HandOverTranslatorInfo(IMorvaneInternal* morvane, std::optional<bool> ddlName)
{
    if (morvane == nullptr)
        return;
    if (std::shared_ptr<IVQDBSQLConverter2> converter = morvane->GetSQLConverter())
        morvane->SetTranslatorInfo(converter->get_TranslatorInfo());
    if (!ddlName)
        return;
    if (IVQDBSQLTranslator* translator = TranslatorOf(morvane->GetTranslatorInfo())) {
        const char* outFiles = morvane->GetOutFilesName();
        const std::string name = std::string(outFiles ? outFiles : "") + (*ddlName ? "_ddl.sql" : "_tab.sql");
        translator->set_QueryName(name.c_str());
    }
}

void SwitchOffTranslatorDevelopmentMode(IMorvaneInternal* morvane)
{
    if (morvane == nullptr)
        return;
    if (IVQDBSQLTranslator* translator = TranslatorOf(morvane->GetTranslatorInfo()))
        translator->set_TranslatorDevelopmentMode(false);
}

} // namespace DDL
