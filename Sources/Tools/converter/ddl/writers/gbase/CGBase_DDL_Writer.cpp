#include "ddl/writers/gbase/CGBase_DDL_Writer.h"

#include "ddl/dispatch/WriterRegistry.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "interfaces/IMorvaneInternal.h"

namespace DDL {
namespace {

WriterRegistration gbase{"CGBase_DDL_Writer", PlainWriter<CGBase_DDL_Writer>()};

constexpr const char* kSection = "GBase";

} // namespace
} // namespace DDL

void CGBase_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                                       int)
{
    if (announce)
        script += "the GBase DBACCESS utility\n\n";
    script += DDL::DbAccessCommand(*m_Morvane, DDL::kSection,
                                   DDL::FileWord(m_Morvane->GetImportSystem(), name, suffix, "sql"))
                  .c_str();
}

void CGBase_DDL_Writer::WriteLoadScript(Vqe::U8CString&) {}
