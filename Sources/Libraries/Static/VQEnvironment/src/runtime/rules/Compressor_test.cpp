/*
 * Checks the archive round trip, the refusal of damaged archives, the byte scramble and the gzip
 * helpers on real files in a temporary folder. Archive rewrites a file in place, so archiveOf
 * writes the plain text, archives it and reads the same path back; the tests then hand that string
 * to ResourceUnarchive or ParceHeader, whole or deliberately altered. Running them needs a POSIX
 * system for fork and getrusage, and a shell that finds zcat.
 */
#include "runtime/rules/Compressor.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

using morvane::testing::readFile;
using morvane::testing::TempDir;

std::string archiveOf(const TempDir& dir, const std::string& plain)
{
    auto path = dir.write("rule.xslt", plain);
    Compressor().Archive(path.string());
    return readFile(path);
}

// The fixed seed yields the same bytes on each run, so a failure can be repeated.
std::string randomBytes(std::size_t n)
{
    std::mt19937 gen(42);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(gen());
    return s;
}

TEST(Compressor, ArchivesRoundTrip)
{
    TempDir dir;
    // The two bytes \xC3\xA9 form one UTF-8 character, and the header counts bytes: 25 + 5000 + 2
    // + 19 = 5046, so the archive must begin with 5046.0.
    const std::string plain = "<xslt:stylesheet id=\"a\">\n" + std::string(5000, 'x') + "\xC3\xA9</xslt:stylesheet>\n";
    std::string archive = archiveOf(dir, plain);
    EXPECT_EQ(archive.rfind(std::to_string(plain.size()) + ".0.", 0), 0u);
    EXPECT_EQ(archive.find("xxxx"), std::string::npos);

    std::string out;
    EXPECT_EQ(Compressor().ResourceUnarchive(archive, out), plain.size());
    EXPECT_EQ(out, plain);
}

TEST(Compressor, IncompressibleContentStillFitsItsArchive)
{
    // Random bytes grow under deflate by more than a fixed allowance of 100
    // bytes; the archive must still be complete.
    TempDir dir;
    const std::string plain = randomBytes(1 << 20);
    std::string archive = archiveOf(dir, plain);
    std::string out;
    EXPECT_EQ(Compressor().ResourceUnarchive(archive, out), plain.size());
    EXPECT_EQ(out, plain);
}

TEST(Compressor, UnusedMarkerSetsTheFlag)
{
    TempDir dir;
    std::string archive = archiveOf(dir, "<a><!-- THIS_XSLT_IS_UNUSED --></a>");
    unsigned int size = 0, offset = 0;
    bool unused = false;
    ASSERT_TRUE(Compressor().ParceHeader(archive, size, unused, offset));
    EXPECT_TRUE(unused);
    // The text is 35 bytes long, which makes the header "35.1." and puts the payload at offset 5,
    // just past the second dot.
    EXPECT_EQ(size, 35u);
    EXPECT_EQ(offset, 5u);
    EXPECT_FALSE(Compressor().IsXSLTUnused(""));
    EXPECT_TRUE(Compressor().IsXSLTUnused("xTHIS_XSLT_IS_UNUSEDx"));
}

TEST(Compressor, ArchiveLeavesEmptyAndMissingFilesAlone)
{
    TempDir dir;
    auto empty = dir.write("empty.xslt", "");
    Compressor().Archive(empty.string());
    EXPECT_EQ(readFile(empty), "");
    Compressor().Archive((dir / "missing.xslt").string());
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.xslt"));
    Compressor().Archive("");
}

TEST(Compressor, DamagedArchivesFailWithAReason)
{
    TempDir dir;
    const std::string plain = "<xslt:stylesheet>" + std::string(3000, 'q') + "</xslt:stylesheet>";
    const std::string good = archiveOf(dir, plain);
    // Index just past the second dot. The plain text has 17 + 3000 + 18 = 3035 bytes, so the
    // header is "3035.0." and the payload starts at 7.
    const std::size_t payload = good.find('.', good.find('.') + 1) + 1;

    std::string flipped = good;
    // Header and length stay intact here, so only the unpacking itself can notice the damage.
    flipped[payload + (good.size() - payload) / 2] ^= 0x55;
    std::string truncated = good.substr(0, good.size() - 10);
    // The stream stays sound in this case and the next; only the declared size is off, 10 and then
    // 3036 against 3035 real bytes.
    std::string understated = "10" + good.substr(good.find('.'));
    std::string overstated = std::to_string(plain.size() + 1) + good.substr(good.find('.'));

    struct Case {
        const char* what;
        std::string archive;
    };
    // 4000000000 still fits in 32 bits and has to fail on the cap, while 99999999999 does not fit
    // in the size field's type at all.
    const Case cases[] = {
        {"flipped payload byte", flipped},
        {"truncated payload", truncated},
        {"header smaller than the content", understated},
        {"header larger than the content", overstated},
        {"size beyond the cap", "4000000000.0." + good.substr(payload)},
        {"size beyond 32 bits", "99999999999.0." + good.substr(payload)},
        {"no separator", "plain text without separator"},
        {"one separator", "12.0"},
        {"no digits", "x.0." + good.substr(payload)},
        {"bad flag", std::to_string(plain.size()) + ".7." + good.substr(payload)},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        // Starts non-empty so that the check below proves a failed call clears the output.
        std::string out = "previous";
        std::string reason;
        EXPECT_EQ(Compressor().ResourceUnarchive(c.archive, out, &reason), 0u) << c.what;
        EXPECT_EQ(out, "") << c.what;
        EXPECT_FALSE(reason.empty()) << c.what;
    }
}

TEST(Compressor, ADeclaredSizeAboveTheCapIsRefusedBeforeAnythingIsAllocated)
{
    EXPECT_EQ(Compressor::kMaxUnpackedSize, 256u * 1024u * 1024u);
    TempDir dir;
    const std::string good = archiveOf(dir, "<xslt:stylesheet>" + std::string(3000, 'q') + "</xslt:stylesheet>");
    const std::string payload = good.substr(good.find('.', good.find('.') + 1) + 1);
    // The largest 32-bit value and 268435457, a single byte above the cap.
    for (unsigned long long declared : {4294967295ull, Compressor::kMaxUnpackedSize + 1ull}) {
        const std::string archive = std::to_string(declared) + ".0." + payload;
        std::string out;
        std::string reason;
        EXPECT_EQ(Compressor().ResourceUnarchive(archive, out, &reason), 0u);
        EXPECT_EQ(reason, "the archive declares " + std::to_string(declared) + " bytes, more than the allowed 268435456");

        // Measured in a child of its own, so that the peak is this call's.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // ru_maxrss is a high-water mark, so the difference of the two readings shows how far
            // the call pushed the peak up.
            struct rusage before {};
            ::getrusage(RUSAGE_SELF, &before);
            std::string unpacked;
            Compressor().ResourceUnarchive(archive, unpacked);
            struct rusage after {};
            ::getrusage(RUSAGE_SELF, &after);
            // The verdict travels in the exit status. _Exit runs no destructors or exit handlers,
            // so the child neither destroys its copy of the TempDir nor goes on to the remaining
            // tests. The limit is 64 MB, well below either declared size.
            std::_Exit(after.ru_maxrss - before.ru_maxrss < 64 * 1024 ? 0 : 1); // kilobytes
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "peak memory grew by 64 MB or more for " << declared;
    }
}

TEST(Compressor, ScrambleIsReversibleAtEveryPosition)
{
    // 40 rounds of 256 values give 10240 bytes, so each byte value is scrambled at 40 different
    // positions.
    std::string bytes;
    for (int round = 0; round < 40; ++round)
        for (int b = 0; b < 256; ++b)
            bytes += static_cast<char>(b);
    std::string scrambled = bytes;
    EncryptBuffer(scrambled.data(), static_cast<int>(scrambled.size()));
    EXPECT_NE(scrambled, bytes);
    DecryptBuffer(scrambled.data(), static_cast<int>(scrambled.size()));
    EXPECT_EQ(scrambled, bytes);

    std::string untouched = "abc";
    // A length of zero or less must leave the buffer as it is.
    EncryptBuffer(untouched.data(), 0);
    EncryptBuffer(untouched.data(), -5);
    EXPECT_EQ(untouched, "abc");
}

TEST(Compressor, IsCompressedLooksForADeclarationInTheFirstHundredBytes)
{
    TempDir dir;
    EXPECT_FALSE(Compressor().IsCompressed(dir.write("a.xml", "<?xml version=\"1.0\"?><a/>").string()));
    // The declaration begins at offset 100, just outside the window of offsets 0 to 99. A missing
    // file also counts as compressed, so a true result does not prove that a file exists.
    EXPECT_TRUE(Compressor().IsCompressed(dir.write("b.xml", std::string(100, ' ') + "<?xml?>").string()));
    EXPECT_TRUE(Compressor().IsCompressed((dir / "missing").string()));
}

TEST(Compressor, CompressBinaryWritesAGzipFileThatZcatReads)
{
    TempDir dir;
    const std::string data = "grammar tables\n" + randomBytes(70000);
    const std::string path = (dir / "grammar.gz").string();
    EXPECT_EQ(CompressBinary(path, data.data(), data.size()), data.size());

    const std::string unpacked = (dir / "unpacked").string();
    // zcat is a reader independent of ZFile; the quotes keep a blank in a path from splitting the
    // command.
    ASSERT_EQ(std::system(("zcat '" + path + "' > '" + unpacked + "'").c_str()), 0);
    EXPECT_EQ(readFile(unpacked), data);

    ZFile file;
    ASSERT_TRUE(file.Open(path));
    // Ten bytes more than the 70015 written, so Read must report what it delivered and not what
    // was asked for.
    std::string back(data.size() + 10, '\0');
    EXPECT_EQ(file.Read(back.data(), back.size()), static_cast<int>(data.size()));
    back.resize(data.size());
    EXPECT_EQ(back, data);
    file.Close();
    EXPECT_EQ(file.Read(back.data(), back.size()), 0);
}

TEST(Compressor, CompressBinaryReportsAFileItCannotCreate)
{
    TempDir dir;
    EXPECT_EQ(CompressBinary((dir / "no/such/folder/x.gz").string(), "abc", 3), 0u);
    ZFile file;
    EXPECT_FALSE(file.Open((dir / "missing.gz").string()));
}

TEST(Compressor, GetFileSizeMeasuresAndRewinds)
{
    std::istringstream in("0123456789");
    // Starting at 4 shows that the whole stream is measured, not the 6 bytes left, and that the
    // position returns to the start.
    in.seekg(4);
    EXPECT_EQ(GetFileSize(in), 10);
    EXPECT_EQ(in.get(), '0');
    std::ifstream missing("/nonexistent/file");
    EXPECT_EQ(GetFileSize(missing), -1);
}

} // namespace
