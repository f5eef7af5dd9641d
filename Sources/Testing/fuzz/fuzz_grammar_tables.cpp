// Corrupted grammar folders through the loaders and, when a corrupted copy
// still loads, through a parse: every table fault must be a failed load or
// a failed parse, never a read outside a table, a crash or an endless run.
//
// Input: one byte choosing a table file of the test grammar, one byte
// choosing the kind of damage, then the bytes of the damage.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <system_error>
#include <unistd.h>
#include <zlib.h>

#include "engine/VQGrammarParser.h"
#include "lexer/VQGrammarLexer.h"
#include "support/ParserError.h"

#include "DiscardingLog.h"

namespace {

namespace fs = std::filesystem;

const char* const kFiles[] = {
    "Lexer/accept.dat", "Lexer/base.dat",   "Lexer/chk.dat",       "Lexer/def.dat",      "Lexer/NUL_trans.dat",
    "Lexer/nxt.dat",    "Lexer/rule_can_match_eol.dat", "Lexer/acclist.dat", "Lexer/defines.dat", "Lexer/actions.dat",
    "Parser/translate.dat", "Parser/defact.dat", "Parser/defgoto.dat", "Parser/table.dat", "Parser/pgoto.dat",
    "Parser/pact.dat", "Parser/check.dat", "Parser/r1.dat", "Parser/r2.dat", "Parser/stos.dat",
    "Parser/defines.dat", "Parser/const.dat", "Parser/actions.dat",
};
constexpr size_t kFileCount = sizeof kFiles / sizeof kFiles[0];

std::string Inflate(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (raw.size() < 2 || static_cast<unsigned char>(raw[0]) != 0x1f || static_cast<unsigned char>(raw[1]) != 0x8b)
        return raw;
    gzFile gz = gzopen(path.c_str(), "rb");
    std::string out;
    char buf[65536];
    int n;
    while ((n = gzread(gz, buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(n));
    gzclose(gz);
    return out;
}

void Write(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Module {
    Module()
    {
        name = "FuzzTables_" + std::to_string(getpid());
        path = fs::path(MORVANE_BIN_DIR) / "Grammar" / name;
        fs::remove_all(path);
        fs::copy(fs::path(MORVANE_BIN_DIR) / "Grammar" / "TestSQL", path, fs::copy_options::recursive);
        for (size_t i = 0; i < kFileCount; ++i) {
            originals[i] = Inflate(path / kFiles[i]);
            Write(path / kFiles[i], originals[i]);
        }
    }
    std::string name;
    fs::path path;
    std::string originals[kFileCount];
};

Module* TheModule()
{
    static Module* m = new Module;
    return m;
}

} // namespace

// The damaged copy of the grammar is made once, before any input: a replay
// that gives each input to a forked child of its own then shares the one
// copy (each input puts back what it damaged), and the copy goes at the
// end of the run instead of one folder a child staying beside the tree's
// grammars.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    morvanefuzz::DiscardLog();
    TheModule();
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(TheModule()->path, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    morvanefuzz::DiscardLog();
    Module* m = TheModule();
    if (size < 2)
        return 0;
    const size_t file = data[0] % kFileCount;
    const unsigned kind = data[1] % 3;
    const std::string damage(reinterpret_cast<const char*>(data + 2), size - 2);
    std::string bytes = m->originals[file];
    if (kind == 0) {
        bytes = damage;  // the whole file
    } else if (kind == 1 && damage.size() >= 2) {
        // Bytes overwritten at an offset taken from the first two bytes.
        const size_t at = (static_cast<unsigned char>(damage[0]) | static_cast<unsigned char>(damage[1]) << 8) %
                          (bytes.size() + 1);
        const std::string patch = damage.substr(2);
        bytes.replace(at, std::min(patch.size(), bytes.size() - at), patch);
    } else if (kind == 2 && damage.size() >= 6) {
        // One 32-bit entry of a table set to a value.
        const size_t entry = (static_cast<unsigned char>(damage[0]) | static_cast<unsigned char>(damage[1]) << 8);
        if (4 + 4 * (entry + 1) <= bytes.size())
            std::memcpy(bytes.data() + 4 + 4 * entry, damage.data() + 2, 4);
    }
    Write(m->path / kFiles[file], bytes);
    try {
        vqparser::CSQLGrammarParser parser(m->name.c_str(), false);
        vqparser::CSQLGrammarLexer lexer(m->name.c_str(), false);
        parser.yycreate(&lexer);
        lexer.yycreate(&parser);
        for (const char* text : {"SELECT a, b FROM t WHERE a = 1 AND (b < 2 OR c > 'x') /* c */",
                                 "INSERT INTO t (a) VALUES (1, 'two', $$x$$)", "SELECT ((((1)))) FROM", ""}) {
            parser.m_Implementation.set_Query(text);
            lexer.set_Query(text, 60);
            try {
                parser.yyparse();
            } catch (const vqparser::ScannerError&) {
            }
            parser.ReleaseParseMemory();
        }
    } catch (const vqparser::ParserErrorText&) {
        // A refused folder: the load's own message.
    } catch (const std::bad_alloc&) {
        // A table count the reader refuses as an array length.
    }
    Write(m->path / kFiles[file], m->originals[file]);
    return 0;
}
