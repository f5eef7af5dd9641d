// Data files delivered in UTF-16: each finished file (every part of the
// data file, then of the conflict file) is renamed aside and converted,
// line by line, into UTF-16 little-endian with a byte-order mark under its
// own name. A line is held at a time, so files larger than memory convert.
#include "engine/ExportData.h"
#include "files/WholeFile.h"

#include "encoding/LenientUtf.h"
#include "interfaces/IMorvane.h"
#include "output/OutputPaths.h"
#include "runtime/logging/LogWrapper.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

void CExportData::ConvertFilesToUTF16(bool conflictFile)
{
    const std::string base =
        Vqe::CreatePath(m_morvane->GetDir() ? m_morvane->GetDir() : "", SafeComponent(m_morvane->GetOutFilesName()
                                                                                          ? m_morvane->GetOutFilesName()
                                                                                          : ""))
            .str();
    const int counter = conflictFile ? m_morvane->GetDelDataFilePartCurrent() : m_morvane->GetDataFilePartCurrent();
    for (int i = 1; i <= counter + 1; ++i) {
        const std::string n = i == 1 ? std::string() : std::to_string(i);
        const std::string name = base + (conflictFile ? "_del" : "") + n + ".txt";
        const std::string temporary = base + (conflictFile ? "_del_" : "_") + n + ".txt";
        std::filesystem::rename(std::filesystem::u8path(name), std::filesystem::u8path(temporary));
        ConvertToUTF16(temporary, name);
        std::filesystem::remove(std::filesystem::u8path(temporary));
    }
}

void CExportData::ConvertToUTF16(std::string_view source, std::string_view destination)
{
    std::ifstream in(std::filesystem::u8path(std::string(source)), std::ios::binary);
    if (!in) {
        std::cout << "Could not open " << source << std::endl;
        return;
    }
    Vqe::PrepareOutputFile(std::string(destination));
    std::ofstream out(std::filesystem::u8path(std::string(destination)), std::ios::binary | std::ios::trunc);
    if (!out)
        return;
    out.write("\xFF\xFE", 2);
    std::string line;
    std::string units;
    unsigned long number = 0;
    while (std::getline(in, line)) {
        ++number;
        const bool hadLineFeed = !in.eof();
        units.clear();
        bool illFormed = false;
        auto unit = [&units](std::uint32_t u) {
            units += static_cast<char>(u & 0xFF);
            units += static_cast<char>((u >> 8) & 0xFF);
        };
        // An ill-formed sequence becomes U+FFFD and the rest of the line is
        // kept: dropping it would lose the following values of the row.
        std::string_view rest(line);
        while (!rest.empty()) {
            char32_t cp = 0;
            const int n = Vqe::lenient::utf8_sequence(rest, cp);
            if (n < 0) {
                illFormed = true;
                cp = Vqe::lenient::kReplacement;
            }
            rest.remove_prefix(static_cast<std::size_t>(n < 0 ? -n : n));
            if (cp < 0x10000) {
                unit(static_cast<std::uint32_t>(cp));
            } else {
                unit(0xD800 + ((static_cast<std::uint32_t>(cp) - 0x10000) >> 10));
                unit(0xDC00 + (static_cast<std::uint32_t>(cp) & 0x3FF));
            }
        }
        if (illFormed) {
            std::cout << "Invalid UTF-8 encoding detected at line " << number << "\n";
            CLogWrapper::WriteLogF(TRACE_WARNING, __FILE__, __LINE__, 0,
                                   "Invalid UTF-8 encoding in %s at line %lu: written as U+FFFD",
                                   std::string(destination).c_str(), number);
        }
        if (hadLineFeed)
            unit(0x000A);
        out.write(units.data(), static_cast<std::streamsize>(units.size()));
    }
}
