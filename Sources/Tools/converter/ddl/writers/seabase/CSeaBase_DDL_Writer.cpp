#include "ddl/writers/seabase/CSeaBase_DDL_Writer.h"

#include "ddl/dispatch/WriterRegistry.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "interfaces/IMorvaneInternal.h"

namespace DDL {
namespace {

WriterRegistration seabase{"CSeaBase_DDL_Writer", PlainWriter<CSeaBase_DDL_Writer>()};

constexpr const char* kSection = "SeaBase";

} // namespace
} // namespace DDL

void CSeaBase_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                                         int)
{
    if (announce)
        script += "the SeaBase DBACCESS utility\n\n";
    script += DDL::DbAccessCommand(*m_Morvane, DDL::kSection,
                                   DDL::FileWord(m_Morvane->GetImportSystem(), name, suffix, "sql"))
                  .c_str();
}

void CSeaBase_DDL_Writer::WriteLoadScript(Vqe::U8CString&) {}
