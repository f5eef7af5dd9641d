// Rule archives through the unpacker and the stylesheet loader: no input
// may crash, allocate past the archive's cap or hang; an archive that
// unpacks yields exactly the size its header declares, and a text packed
// the way the format describes unpacks to itself.
//
// Input: one byte choosing the mode, then the bytes. Mode 0: the bytes are
// an archive as read from a rules folder. Mode 1: the bytes are a plain
// rule text, packed here and unpacked again. Either way the plain text is
// then resolved as a stylesheet against a small archive folder, so that its
// imports and includes reach the loader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <zlib.h>

#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/Compressor.h"
#include "runtime/rules/StylesheetLoader.h"

namespace {

namespace fs = std::filesystem;

// "<size>.<unused>.<zlib stream, scrambled>", written from the format's
// description rather than by the archiver, which rewrites files.
std::string Pack(const std::string& plain)
{
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(plain.data()),
                  static_cast<uLong>(plain.size()), 9) != Z_OK)
        std::abort();
    packed.resize(size);
    EncryptBuffer(packed.data(), static_cast<int>(packed.size()));
    const bool unused = plain.find("THIS_XSLT_IS_UNUSED") != std::string::npos;
    return std::to_string(plain.size()) + "." + (unused ? "1" : "0") + "." + packed;
}

struct Folder {
    Folder()
    {
        root = fs::temp_directory_path() / ("fuzz_rule_archives_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Sub");
        const std::string open =
            "<?xml version=\"1.0\"?>\n<xslt:stylesheet version=\"1.0\" "
            "xmlns:xslt=\"http://www.w3.org/1999/XSL/Transform\">";
        const struct {
            const char* name;
            std::string text;
        } files[] = {
            {"Leaf.crs", open + "<xslt:template match=\"/\"/></xslt:stylesheet>"},
            {"Mid.crs", open + "<xslt:include href=\"Leaf.xslt\"/></xslt:stylesheet>"},
            {"Self.crs", open + "<xslt:import href=\"Self.xslt\"/></xslt:stylesheet>"},
            {"GlobalVariables.crs", open + "<xslt:variable name=\"v\" select=\"1\"/></xslt:stylesheet>"},
        };
        for (const auto& f : files)
            std::ofstream(root / f.name, std::ios::binary) << Pack(f.text);
        location.folder = root.string() + "/";
        location.archiveMode = true;
    }
    fs::path root;
    Vqe::Rules::RuleLocation location;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Folder* folder = new Folder;
    if (size < 1)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const Compressor compressor;
    std::string plain;
    if (data[0] % 2 == 0) {
        std::string reason;
        const unsigned int n = compressor.ResourceUnarchive(bytes, plain, &reason);
        unsigned int declared = 0, offset = 0;
        bool unused = false;
        compressor.ParceHeader(bytes, declared, unused, offset);
        if (n != 0 && (n != plain.size() || n != declared || n > Compressor::kMaxUnpackedSize))
            std::abort();
        if (n == 0 && (!plain.empty() || reason.empty()))
            std::abort();
    } else {
        if (bytes.empty())
            return 0;
        std::string back;
        if (compressor.ResourceUnarchive(Pack(bytes), back) != bytes.size() || back != bytes)
            std::abort();
        plain = bytes;
    }
    if (!plain.empty()) {
        std::string text = plain;
        Vqe::Rules::ImportResolveFile(folder->location, text, "R", "S", "T");
    }
    return 0;
}
