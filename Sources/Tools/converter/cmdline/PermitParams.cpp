// The switches the converter accepts, in the order that fixes each one's
// slot in the parser and the order of the composed copy of a command line.
// The wizard and nested conversions compose command lines from this list.
#include "cmdline/PermitParams.h"

const char* const PermitParams[] = {
    "/D", "/U", "/P", "/T", "/V", "/SP", "/FN", "/TG",
    "/PKG", "/UA", "/SQ", "/SN", "/UDF", "/EX", "/S", "/TF",
    "/SF", "/SROW", "/CNROWS", "/TARGET", "/TARGET_DB", "/TARGET_API", "/TPROD", "/TVER",
    "/TH", "/TD", "/TU", "/TP", "/IMPORD", "/IMPS", "/DIR", "/LOBDIR",
    "/IMPDIR", "/IMPLOB", "/OSN", "/OTN", "/OFN", "/OTF", "/EMPS", "/DDL",
    "/CDEL", "/LDEL", "/DECPT", "/STDEL", "/LOBIN", "/TABLST", "/R", "/INI",
    "/PRJF", "/F", "/FF", "/OF", "/NSTOP", "/GCMD", "/NODDL", "/NOCMD",
    "/RC", "/STATS", "/LOG", "/GENRPT", "/RPT", "/RPT_TYPE", "/TRACE", "/PROFILE",
    "/HELP", "/ERRFILE", "/SOURCE", "/PARENT_SOURCE", "/PARENT_TARGET", "/SOURCE_DB", "/SOURCE_API", "/DEVELOPERMODE",
    "/PARSEONLY", "/TWOSTEPS", "/EVENTPORT", "/SHOWPROGRESS", "/START_IMPORT", "/ASSESS", "/O", "/TEST",
    "/INPUT_FOLDER", "/MORVMA_WZD", "/TBLDDL", "/OUTPUT_FOLDER", "/MORVCHLD", "/FILENAMESDUMP", "/STAT_INFO", "/OUTPUT",
    "/DEFS", "/CONFLV", "/SOURCE_ENCODING", "/TARGET_ENCODING",
    nullptr,
};

static_assert(sizeof(PermitParams) / sizeof(PermitParams[0]) == kPermitParamCount + 1);
