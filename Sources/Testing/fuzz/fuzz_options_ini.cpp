// Bytes as an options ini file: parsing, look-ups and the byte-order-mark
// rewrite never crash, every refused file is reported with its fault, and a
// file that is read holds each section and each key of a section once (a
// repeated one takes its last value), so that a writer of the tree never
// writes a key twice.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

#include "ini/OptionIniReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path folder = [] {
        const auto p = std::filesystem::temp_directory_path() / ("morvane-fuzz-ini-" + std::to_string(getpid()));
        std::filesystem::create_directories(p / "my.ini.d");
        return p;
    }();
    const std::filesystem::path file = folder / "my.ini.d" / "morvane.ini";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    OptionIniReader reader;
    if (reader.ParseIniFile(file.string())) {
        reader.GetIniValue("COMMON", "A");
        reader.GetIniValue("postgre", "BIN");
        Vqe::U8CString value;
        reader.GetIniValueIfExists("DDL", "X", value);
        const auto folded = [](std::wstring text) {
            for (wchar_t& c : text)
                c = static_cast<wchar_t>(std::towupper(static_cast<std::wint_t>(c)));
            return text;
        };
        std::set<std::wstring> sections;
        for (const auto& section : reader.GetTree()) {
            if (!sections.insert(folded(section.first)).second)
                std::abort();
            std::set<std::wstring> keys;
            for (const auto& key : section.second)
                if (!keys.insert(folded(key.first)).second)
                    std::abort();
        }
    }
    OptionIniReader::CheckIniForUnicode(file.c_str());
    // Nothing may be left beside the file.
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder / "my.ini.d"))
        entries += e.exists();
    if (entries != 1)
        std::abort();
    return 0;
}
