// Creation of plug-in objects from shared libraries.
//
// A plug-in library exports one creation object per interface: a data
// symbol holding the address of a creator without arguments that returns a
// new object of the interface (see PluginExport.h). createInstance loads the
// library, calls the creator and hands the object out in a shared pointer
// whose deleter keeps the library mapped for as long as the object lives.
//
// Libraries are opened by absolute path from the program's own folder, never
// through the dynamic loader's search path, so that LD_LIBRARY_PATH or the
// current directory cannot substitute another library for a plug-in.
#pragma once

#include <memory>
#include <string>

namespace boost::dll {
class shared_library;
}

namespace Vqe::DLL {

namespace Detail {

using Library = std::shared_ptr<boost::dll::shared_library>;

struct LoadedCreator {
    Library library;
    void (*creator)() = nullptr; // the creator, to be called as its real type
};

// Resolves the file name against the program folder (an absolute path is
// taken as it is), loads the library and reads the creation object. Throws
// the loader's std::exception on failure.
LoadedCreator Load(const std::string& libraryFile, const std::string& creationObject);

// The deleter of every plug-in object: the object goes first, through its
// virtual destructor, and only then the library that holds its code.
template <class T>
struct pointer_delete {
    Library library;
    void operator()(T* object)
    {
        delete object;
        library.reset();
    }
};

} // namespace Detail

// Creates an object of interface T. A creator that returns null gives a
// shared pointer holding null (it still keeps the library until released).
template <class T>
std::shared_ptr<T> createInstance(const std::string& libraryFile, const std::string& creationObject)
{
    Detail::LoadedCreator loaded = Detail::Load(libraryFile, creationObject);
    T* object = reinterpret_cast<T* (*)()>(loaded.creator)();
    // Should the control block fail to allocate, shared_ptr runs the deleter
    // on the object itself, so nothing leaks.
    return std::shared_ptr<T>(object, Detail::pointer_delete<T>{std::move(loaded.library)});
}

} // namespace Vqe::DLL
