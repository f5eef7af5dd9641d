// A MariaDB table whose data file is large enough to load in two pieces
// side by side, migrated into PostgreSQL by the real Morvane and imported
// by the real VQImLA: in the default order (keys after the data, the two
// pieces in two sessions) and in the order that creates the keys with the
// table (the pieces' client loads the file in one session). A row the
// target refuses, in either piece, fails the import and leaves no row of
// the file in the table, as one COPY of the whole file would; without such
// a row every row arrives once.
#include "support/DbServers.h"
#include "support/OdbcDrivers.h"
#include "support/ProgramRun.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::ConverterRun;
using morvane::testing::Describe;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::Quoted;
using morvane::testing::readFile;
using morvane::testing::TempDir;

namespace {

using morvane::testing::kMariaDbOdbc;
const char* kSource = "pieces_src";
const char* kRows = "420000";

void FreshDatabase(const std::string& database)
{
    PgServer& pg = PgServer::instance();
    pg.freshDatabase(database);
    pg.query("CREATE SCHEMA " + Quoted(kSource), database);
}

// The data file of 16 MiB and more among the converter's files.
fs::path LargeDataFile(const fs::path& out)
{
    for (const auto& entry : fs::recursive_directory_iterator(out))
        if (entry.is_regular_file() && entry.path().extension() == ".txt" && entry.file_size() >= (16u << 20))
            return entry.path();
    return {};
}

// The file with the first line that starts after `share` of its bytes
// given an id no integer column takes.
std::string Spoilt(const std::string& data, double share)
{
    const std::size_t at = data.find('\n', static_cast<std::size_t>(data.size() * share)) + 1;
    std::size_t digits = at;
    while (digits < data.size() && data[digits] >= '0' && data[digits] <= '9')
        ++digits;
    return data.substr(0, at) + "not a number" + data.substr(digits);
}

struct PieceCase {
    const char* what;
    double spoilt;  // where the refused row is, as a share of the file; 0 for none
};

const PieceCase kPieceCases[] = {
    {"every row good", 0},
    {"a refused row in the first piece", 0.25},
    {"a refused row in the second piece", 0.75},
};

} // namespace

TEST(PgDataPieces, ALargeDataFileArrivesWholeOrNotAtAll)
{
    MariaDbServer& my = MariaDbServer::instance();
    my.freshDatabase(kSource);
    my.query("CREATE TABLE `big \"t\"` (id INT NOT NULL PRIMARY KEY, note VARCHAR(80));"
             "INSERT INTO `big \"t\"` SELECT seq, CONCAT('note ', seq, IF(seq % 3 = 0, ' it''s\\ttab', ''), "
             "' and some more words to fill the row') FROM seq_1_to_" + std::string(kRows),
             kSource);
    const std::string count = "SELECT count(*) || ' ' || coalesce(sum(id), 0) FROM pieces_src.\"big \"\"t\"\"\"";
    const std::string all = my.query("SELECT CONCAT(COUNT(*), ' ', SUM(id)) FROM `big \"t\"`", kSource);
    TempDir work;
    for (const char* order : {"", "/IMPORD=Clean"}) {
        const std::string database = *order ? "pieces_first" : "pieces_after";
        const fs::path folder = work / database;
        const fs::path out = morvane::testing::MakeRunFolder(
            folder,
            "[pieces_src]\nDriver=" + std::string(kMariaDbOdbc) + "\nServer=127.0.0.1\nPort=" +
                std::to_string(my.port()) + "\nDatabase=" + kSource + "\nUser=root\n",
            "");
        std::vector<std::string> args = {"/D=pieces_src", "/U=root", "/T=" + std::string(kSource) + ".*",
                                         "/TARGET=PostgreSQL", "/TVER=15",
                                         "/TH=127.0.0.1:" + std::to_string(PgServer::instance().port()),
                                         "/TD=" + database, "/TU=postgres", "/IMPS=Unix"};
        if (*order)
            args.push_back(order);
        args.push_back("/DIR=" + out.string() + "/");
        const ConverterRun convert = morvane::testing::ConvertIn(folder, out, args);
        ASSERT_EQ(convert.exitCode, 0) << Describe(convert);
        const fs::path data = LargeDataFile(out);
        ASSERT_FALSE(data.empty()) << "no data file of 16 MiB";
        const std::string good = readFile(data);
        for (const PieceCase& c : kPieceCases) {
            const std::string what = std::string(*order ? order : "the default order") + ", " + c.what;
            std::ofstream(data, std::ios::binary | std::ios::trunc) << (c.spoilt > 0 ? Spoilt(good, c.spoilt) : good);
            FreshDatabase(database);
            const ProcessResult import = morvane::testing::RunIn(
                out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), "/D=PostgreSQL", "/RPT"});
            const std::string screen = import.out + import.err;
            const std::string pieces = readFile(out / (data.stem().string() + "_pieces.ldi"));
            EXPECT_NE(pieces.find("FROM pstdin"), std::string::npos) << what << ": the file does not load in pieces";
            if (c.spoilt == 0) {
                EXPECT_EQ(import.exitCode, 0) << what << Describe(import);
                EXPECT_EQ(PgServer::instance().query(count, database), all) << what << Describe(import);
                continue;
            }
            EXPECT_NE(import.exitCode, 0) << what << Describe(import);
            EXPECT_NE(screen.find("invalid input syntax for type integer"), std::string::npos)
                << what << Describe(import);
            EXPECT_EQ(PgServer::instance().query(count, database), "0 0") << what << Describe(import);
        }
        PgServer::instance().query("DROP DATABASE " + database);
    }
    my.query(std::string("DROP DATABASE ") + kSource);
}
