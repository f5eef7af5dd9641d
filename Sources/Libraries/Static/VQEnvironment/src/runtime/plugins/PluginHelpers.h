// One loader per plug-in interface: each names the plug-in's library file
// (found in the program's folder) and its creation object.
//
// The loaders are templates whose only parameter defaults to the interface,
// so that this lowest layer of the core need not see the plug-ins' headers:
// a caller includes the interface it uses and calls, for example,
// PluginHelpers::CreateParser() as a plain function. The interfaces are
// declared below in the global namespace, where their own headers must
// define them.
//
// Every failure throws std::runtime_error with
//   "Unable to load '<library>': <loader's reason>."
// (CreateDatabaseManager: "Unable to load '<library>' library: <reason>.").
#pragma once

#include "runtime/plugins/DLL.h"

#include <exception>
#include <memory>

class IVQDBManager2;
class IVQDBSQLTranslator;
class IVQDBSQLConverter2;
class IDataExporterManager;
class ITableStatisticExporterManager;
class IVQDBSQLParser;
class IVQDBSQLPreprocessor;

namespace PluginHelpers {

namespace Detail {

// Formats the failure message from one of the two forms above and throws it.
[[noreturn]] void ThrowLoadFailure(const char* format, const char* libraryFile, const std::exception& cause);

inline constexpr char kLoadFailure[] = "Unable to load '%s': %s.";
inline constexpr char kLibraryLoadFailure[] = "Unable to load '%s' library: %s.";

template <class T>
std::shared_ptr<T> Create(const char* format, const char* libraryFile, const char* creationObject)
{
    try {
        return Vqe::DLL::createInstance<T>(libraryFile, creationObject);
    } catch (const std::exception& e) {
        ThrowLoadFailure(format, libraryFile, e);
    }
}

} // namespace Detail

// A non-zero argument returns an empty pointer without loading anything.
template <class T = IVQDBManager2>
std::shared_ptr<T> CreateDatabaseManager(int noLoad)
{
    if (noLoad != 0)
        return {};
    return Detail::Create<T>(Detail::kLibraryLoadFailure, "libVQDBOdbc.so", "CreateInstanceVQDBOdbc");
}

template <class T = IVQDBSQLTranslator>
std::shared_ptr<T> CreateTranslator()
{
    return Detail::Create<T>(Detail::kLoadFailure, "libVQDBSQLTranslator.so", "CreateInstanceIVQDBSQLTranslator");
}

template <class T = IVQDBSQLConverter2>
std::shared_ptr<T> CreateConverter()
{
    return Detail::Create<T>(Detail::kLoadFailure, "libVQDBSQLConverter.so", "CreateInstanceIVQDBSQLConverter2");
}

template <class T = IDataExporterManager>
std::shared_ptr<T> CreateExporterManager()
{
    return Detail::Create<T>(Detail::kLoadFailure, "libVQDataProcessor.so", "CreateInstanceIDataExporterManager");
}

template <class T = ITableStatisticExporterManager>
std::shared_ptr<T> CreateTableStatisticManager()
{
    return Detail::Create<T>(Detail::kLoadFailure, "libVQDataProcessor.so",
                             "CreateInstanceITableStatisticExporterManager");
}

template <class T = IVQDBSQLParser>
std::shared_ptr<T> CreateParser()
{
    return Detail::Create<T>(Detail::kLoadFailure, "libVQParser.so", "CreateInstanceIVQDBSQLParser");
}

// No deliverable provides this library on this platform: the call always
// fails with the loader's reason.
template <class T = IVQDBSQLPreprocessor>
std::shared_ptr<T> CreatePreprocessor()
{
    return Detail::Create<T>(Detail::kLoadFailure, "Quorvix.dll", "CreateInstance");
}

} // namespace PluginHelpers
