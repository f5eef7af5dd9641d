#include "ddl/writers/gbase/CGBase_DDL_Writer.h"

#include "ddl/dispatch/WriterRegistry.h"

namespace {

DDL::WriterRegistration gbase{"CGBase_DDL_Writer", DDL::PlainWriter<CGBase_DDL_Writer>()};

} // namespace
