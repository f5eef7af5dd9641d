#include "testing/GrammarTesting.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>
#include <zlib.h>

#include "engine/VQGrammarParser.h"
#include "runtime/logging/LogWrapper.h"

namespace vqparser::testing {

std::string EntryXml(CSQLGrammarParser& parser, uint32_t entry)
{
    std::string xml;
    parser.Tree().AppendXml(xml, entry, entry, parser.m_Implementation.Query());
    return xml;
}

int32_t EntryColumn(CSQLGrammarParser& parser, uint32_t entry)
{
    return parser.Tree().TokenOf(parser.Tree().At(entry)).pos;
}

std::filesystem::path TestGrammarModule()
{
    return std::filesystem::path(MORVANE_BIN_DIR) / "Grammar" / "TestSQL";
}

ScratchModule::ScratchModule()
{
    static std::atomic<int> counter{0};
    m_name = "TestSQL_scratch_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    m_path = std::filesystem::path(MORVANE_BIN_DIR) / "Grammar" / m_name;
    std::filesystem::remove_all(m_path);
    std::filesystem::copy(TestGrammarModule(), m_path, std::filesystem::copy_options::recursive);
}

ScratchModule::~ScratchModule()
{
    std::error_code ec;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

std::vector<CorpusText> Corpus()
{
    std::vector<CorpusText> texts;
    const auto dir = std::filesystem::path(MORVANE_FIXTURES_DIR) / "corpus";
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".sql")
            texts.push_back({entry.path().filename().string(), ReadBytes(entry.path())});
    std::sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    if (texts.empty())
        throw std::runtime_error("empty corpus");
    return texts;
}

std::string Inflate(const std::filesystem::path& path)
{
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f)
        throw std::runtime_error("cannot open " + path.string());
    std::string out;
    char buf[8192];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(n));
    gzclose(f);
    return out;
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace vqparser::testing
