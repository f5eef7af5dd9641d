// The target text encodings of one value, byte for byte, and the UTF-16
// conversion of finished data files (checked against iconv).
#include "engine/ConvertRows.h"
#include "outputers/DataOutputer.h"
#include "testing/ExportTestHost.h"

#include "testing/ScriptedSession.h"

#include "access/CVQDBOptionWrapper.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

// The engine's encoders are members of the engine: a writer over a host
// with a session whose options a case sets.
class Encoders : public CConvertRows {
public:
    using CConvertRows::CConvertRows;
    using CExportData::m_conflictOutputer;
};

struct Bench {
    Bench()
    {
        DB_VERSION_INFO pg;
        pg.dbmsType = VQDB_DB_POSTGRESQL;
        session = std::make_shared<VQResultSetTesting::ScriptedSession>(pg);
        host.session = session;
        host.delim.m_colDelimiter[0] = ',';
    }
    std::string Run(const std::function<int(Encoders&, IDataOutputer*)>& call, int* result = nullptr)
    {
        Encoders engine(&host, nullptr, 1);
        DataOutputerMemory out;
        out.CreateOutputer(nullptr);
        const int r = call(engine, &out);
        if (result)
            *result = r;
        return out.data();
    }
    ExportTestHost host;
    std::shared_ptr<VQResultSetTesting::ScriptedSession> session;
};

constexpr std::uint64_t kNull = CExportData::kNullLength;

TEST(Encoders, ValuesByteForByte)
{
    using Call = std::function<int(Encoders&, IDataOutputer*)>;
    struct Case {
        const char* name;
        Call call;
        std::string expected;
    };
    const std::string sixBytes = std::string("a,b\\c\n");
    const std::string nulls(3, '\0');
    const std::string bytes("\x00\xff\x0a", 3);
    const Case cases[] = {
        {"text: comma, backslash, line feed",
         [&](Encoders& e, IDataOutputer* o) { return e.WritePostgreTextFormat(o, sixBytes.data(), 6); },
         "a\\054b\\\\c\\n"},
        {"text: control bytes",
         [](Encoders& e, IDataOutputer* o) { return e.WritePostgreTextFormat(o, "\b\v\f\r\t\xc3\xa9", 7); },
         "\\b\\v\\f\\r\t\xc3\xa9"},
        {"text: NUL becomes a blank",
         [&](Encoders& e, IDataOutputer* o) { return e.WritePostgreTextFormat(o, nulls.data(), 3); }, "   "},
        {"text: NULL", [](Encoders& e, IDataOutputer* o) { return e.WritePostgreTextFormat(o, "", kNull); }, "\\N"},
        {"hex", [&](Encoders& e, IDataOutputer* o) { return e.WritePostgreHexFormat(o, bytes.data(), 3); }, "00ff0a"},
        {"hex: empty", [](Encoders& e, IDataOutputer* o) { return e.WritePostgreHexFormat(o, "", 0); }, ""},
        {"escape: NULs",
         [&](Encoders& e, IDataOutputer* o) { return e.WritePostgreEscapeFormat(o, nulls.data(), 3); },
         "\\\\000\\\\000\\\\000"},
        {"escape: quote, backslash, comma, printable, high",
         [](Encoders& e, IDataOutputer* o) { return e.WritePostgreEscapeFormat(o, "'\\,a\x80", 5); },
         "\\\\047\\\\134\\\\054a\\\\200"},
        {"octal doubled", [](Encoders& e, IDataOutputer* o) { return e.WritePostgreByteaOctFormat(o, "\xff", 1, true); },
         "\\\\377"},
        {"octal single", [](Encoders& e, IDataOutputer* o) { return e.WritePostgreByteaOctFormat(o, "\xff", 1, false); },
         "\\377"},
        {"octal NULL", [](Encoders& e, IDataOutputer* o) { return e.WritePostgreByteaOctFormat(o, "", kNull, true); },
         "\\N"},
        {"text for bytea: bar on the data file",
         [](Encoders& e, IDataOutputer* o) { return e.WritePostgreTextForByteaFormat(o, "|, \"\t\x01", 6); },
         "\\174\\054 \\042\\011\\001"},
        {"Sybase", [](Encoders& e, IDataOutputer* o) { return e.WriteSybaseASATextFormat(o, "a\n\r\t\"", 5); },
         "\"a\\X0A\\X0D\\X09\"\""},
        {"Sybase empty", [](Encoders& e, IDataOutputer* o) { return e.WriteSybaseASATextFormat(o, "", 0); }, "\"\""},
        {"Access", [](Encoders& e, IDataOutputer* o) { return e.WriteAccessTextFormat(o, "O'B", 3); }, "'O''B'"},
        {"Access NULL", [](Encoders& e, IDataOutputer* o) { return e.WriteAccessTextFormat(o, "", kNull); }, "NULL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        int result = -1;
        EXPECT_EQ(c.expected, b.Run(c.call, &result));
        EXPECT_EQ(0, result);
    }
}

TEST(Encoders, NullByteReplacementAndDelimiter)
{
    const std::string value("a\0b|c", 5);
    for (const auto& [option, expected] : {std::pair<const char*, std::string>{"", "a b\\174c"},
                                           {"_", "a_b\\174c"},
                                           {"\xc3\xa9", "a`b\\174c"}}) {
        SCOPED_TRACE(option);
        Bench b;
        b.host.delim.m_colDelimiter[0] = '|';
        CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(b.session.get(), "REPLACE_NULL_BYTE_WITH",
                                                           Vqe::U8CString(option));
        // The run's own column delimiter is escaped as well as the comma.
        EXPECT_EQ(expected, b.Run([&](Encoders& e, IDataOutputer* o) {
            return e.WritePostgreTextFormat(o, value.data(), value.size());
        }));
    }
}

TEST(Encoders, BarAndCommaOnTheConflictFile)
{
    Bench b;
    Encoders engine(&b.host, nullptr, 1);
    DataOutputerMemory conflict;
    conflict.CreateOutputer(nullptr);
    engine.m_conflictOutputer = &conflict;
    EXPECT_EQ(0, engine.WritePostgreTextForByteaFormat(&conflict, "|,", 2));
    engine.m_conflictOutputer = nullptr;
    EXPECT_EQ("\\|\\,", conflict.data());
}

TEST(Encoders, FailedWriteIsOne)
{
    Bench b;
    DataOutputerMemory closed;  // never opened: every write fails
    Encoders engine(&b.host, nullptr, 1);
    EXPECT_EQ(1, engine.WritePostgreTextFormat(&closed, "x", 1));
    EXPECT_EQ(1, engine.WritePostgreHexFormat(&closed, "", kNull));
    EXPECT_EQ(1, engine.WriteAccessTextFormat(&closed, "x", 1));
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

TEST(Utf16Output, LinesAndCharacters)
{
    morvane::testing::TempDir folder;
    const auto in = folder.path() / "in.txt";
    const auto out = folder.path() / "out.txt";
    struct Case {
        std::string source;
        std::string expected;
    };
    const Case cases[] = {
        {"", "\xFF\xFE"},
        {"a\n\nb", std::string("\xFF\xFE" "a\0\n\0\n\0b\0", 10)},
        {"x\r\n", std::string("\xFF\xFE" "x\0\r\0\n\0", 8)},
        {"\xF0\x9F\x98\x80", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6)},
        // An ill-formed byte becomes U+FFFD and the line goes on.
        {"a\xFF" "b\n", std::string("\xFF\xFE" "a\0\xFD\xFF" "b\0\n\0", 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        WriteFile(in, c.source);
        CExportData::ConvertToUTF16(in.string(), out.string());
        EXPECT_EQ(c.expected, ReadFile(out));
    }
    // A source that cannot be opened leaves the destination alone.
    WriteFile(out, "kept");
    CExportData::ConvertToUTF16((folder.path() / "missing.txt").string(), out.string());
    EXPECT_EQ("kept", ReadFile(out));
}

TEST(Utf16Output, IconvReadsItBackByteForByte)
{
    morvane::testing::TempDir folder;
    const auto in = folder.path() / "in.txt";
    const auto out = folder.path() / "out.txt";
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "row " + std::to_string(i) + ",\xC3\xA9t\xC3\xA9,\xE4\xB8\xAD,\xF0\x90\x8D\x88\r\n";
    WriteFile(in, text);
    CExportData::ConvertToUTF16(in.string(), out.string());
    const auto back = morvane::testing::runProcess({"iconv", "-f", "UTF-16", "-t", "UTF-8", out.string()});
    ASSERT_EQ(0, back.exitCode) << back.err;
    EXPECT_EQ(text, back.out);
}

} // namespace
