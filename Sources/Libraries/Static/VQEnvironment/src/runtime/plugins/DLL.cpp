#include "runtime/plugins/DLL.h"

#include "runtime/rules/RulesFolder.h"

#include <boost/dll/shared_library.hpp>

#include <cstring>
#include <stdexcept>

namespace Vqe::DLL::Detail {

LoadedCreator Load(const std::string& libraryFile, const std::string& creationObject)
{
    std::string path = libraryFile;
    if (path.empty() || path.front() != '/')
        path = GetPathOfExe() + "/" + libraryFile;

    // Lazy binding, symbols local to the library: plug-ins carry their own
    // copy of the core and must not bind to each other's.
    auto library = std::make_shared<boost::dll::shared_library>(
        boost::dll::fs::path(path), boost::dll::load_mode::rtld_lazy | boost::dll::load_mode::rtld_local);

    // The creation object is a data symbol; its bytes are the creator's
    // address.
    const char& symbol = library->get<const char>(creationObject);
    LoadedCreator loaded;
    std::memcpy(&loaded.creator, &symbol, sizeof loaded.creator);
    if (!loaded.creator)
        throw std::runtime_error("the creation object '" + creationObject + "' holds no creator");
    loaded.library = std::move(library);
    return loaded;
}

} // namespace Vqe::DLL::Detail
