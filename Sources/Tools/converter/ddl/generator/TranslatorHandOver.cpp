#include "ddl/generator/GeneratorText.h"

#include "interfaces/IMorvaneInternal.h"

namespace DDL {

void HandOverTranslatorInfo(IMorvaneInternal* morvane, std::optional<bool>)
{
    // Without a converter plug-in the driver's translator information stays
    // as it is; GetSQLConverter answers empty in every run of this tree.
    (void)morvane;
}

void SwitchOffTranslatorDevelopmentMode(IMorvaneInternal* morvane) { (void)morvane; }

} // namespace DDL
