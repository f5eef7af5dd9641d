#include "ddl/writers/seabase/CSeaBase_DDL_Writer.h"

#include "ddl/dispatch/WriterRegistry.h"

namespace {

DDL::WriterRegistration seabase{"CSeaBase_DDL_Writer", DDL::PlainWriter<CSeaBase_DDL_Writer>()};

} // namespace
