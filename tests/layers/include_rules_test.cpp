// Every #include of the tree keeps to the layer table, and the check itself refuses what it must.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "include_rules.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;
using zor::testing::checkIncludes;
using zor::testing::LayerTable;
using zor::testing::TempDir;

namespace {

// Lets a test write its table as text and still go through the same parser as the real file.
LayerTable tableOf(const std::string& rows) {
    std::istringstream in(rows);
    return LayerTable::read(in);
}

// basefiles and reports both rest on station but not on each other, which gives the tests a
// sideways include to refuse. The folders cmake and newfolder, used further down, have no row here
// on purpose.
const char* SMALL_TABLE = R"(# a comment
services/values
data      services/values
station   data
basefiles station
reports   station
tests     basefiles reports
)";

// One line per violation, as in "basefiles/a.cpp:2 reports/r.hpp basefiles may not include from
// reports", so a failing test names the exact places to look at.
std::string describe(const std::vector<zor::testing::IncludeViolation>& found) {
    std::string text;
    for (const auto& v : found) text += v.file + ":" + std::to_string(v.line) + " " + v.include + " " + v.why + "\n";
    return text;
}

}  // namespace

// The basefiles row names only station, so reaching services/values takes three steps: station,
// data, services/values. The stationery path guards against matching a folder by its first letters
// alone.
TEST(LayerTable, ReadsRowsAndFollowsUsesThroughTheLayers) {
    const auto table = tableOf(SMALL_TABLE);
    EXPECT_TRUE(table.errors().empty());
    EXPECT_EQ(table.folderOf("services/values/dates.hpp"), "services/values");
    EXPECT_EQ(table.folderOf("station/x/y.hpp"), "station");
    EXPECT_EQ(table.folderOf("stationery/a.hpp"), std::nullopt);
    EXPECT_TRUE(table.mayInclude("basefiles", "services/values"));
    EXPECT_TRUE(table.mayInclude("station", "station"));
    EXPECT_FALSE(table.mayInclude("basefiles", "reports"));
    EXPECT_FALSE(table.mayInclude("data", "station"));
}

// The order of the errors is fixed: the second data row is noticed while reading, the missing
// services/values row only once all rows are in.
TEST(LayerTable, ReportsAFolderUsedWithoutARowAndARowGivenTwice) {
    const auto table = tableOf("data services/values\ndata\n");
    ASSERT_EQ(table.errors().size(), 2u);
    EXPECT_EQ(table.errors()[0], "data has two rows");
    EXPECT_EQ(table.errors()[1], "data uses services/values, which has no row");
}

// Every case gets its own tree in which the file under test is the only one with an #include line,
// so whatever is found must come from that line. The bracketed reports/r.hpp case shows that
// brackets do not excuse an include that resolves inside the tree.
TEST(IncludeCheck, AllowsDownwardIncludesAndRefusesTheRest) {
    struct Case {
        const char* file;
        const char* line;
        const char* why;  // empty when allowed
    };
    const Case cases[] = {
        {"basefiles/a.cpp", "#include \"station/s.hpp\"", ""},
        {"basefiles/a.cpp", "#include \"services/values/v.hpp\"", ""},
        {"basefiles/a.cpp", "#include \"b.hpp\"", ""},
        {"basefiles/a.cpp", "#include <string>", ""},
        {"tests/area/t.cpp", "#include \"support/h.hpp\"", ""},
        {"tests/area/t.cpp", "#include \"reports/r.hpp\"", ""},
        {"basefiles/a.cpp", "#include \"reports/r.hpp\"", "basefiles may not include from reports"},
        {"basefiles/a.cpp", "  #  include <reports/r.hpp>", "basefiles may not include from reports"},
        {"basefiles/a.cpp", "#include \"../reports/r.hpp\"", "basefiles may not include from reports"},
        {"station/s.hpp", "#include \"basefiles/b.hpp\"", "station may not include from basefiles"},
        {"services/values/v.hpp", "#include \"data/d.hpp\"", "services/values may not include from data"},
        {"basefiles/a.cpp", "#include \"basefiles/gone.hpp\"", "is not a file of the tree"},
        {"newfolder/n.cpp", "#include \"data/d.hpp\"", "comes from a folder without a row in the layer table"},
        {"basefiles/a.cpp", "#include \"cmake/x.hpp\"", "names cmake/x.hpp, outside every folder of the layer table"},
    };
    const auto table = tableOf(SMALL_TABLE);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.line);
        TempDir tree;
        for (const char* header : {"station/s.hpp", "services/values/v.hpp", "reports/r.hpp", "data/d.hpp",
                                   "basefiles/b.hpp", "tests/support/h.hpp", "cmake/x.hpp"}) {
            fs::create_directories((tree.path() / header).parent_path());
            // The temporary stream closes at the end of the statement, so the header is on disk
            // before the check reads the tree.
            std::ofstream(tree.path() / header) << "#pragma once\n";
        }
        // Folders such as tests/area and newfolder are not made by the headers above. When the
        // case's file is itself one of those headers, as station/s.hpp is, the plain header is
        // overwritten.
        fs::create_directories((tree.path() / c.file).parent_path());
        std::ofstream(tree.path() / c.file) << "// first line\n" << c.line << "\n";
        const auto found = checkIncludes(tree.path(), table);
        if (std::string(c.why).empty()) {
            EXPECT_TRUE(found.empty()) << describe(found);
        } else {
            // Has to be an ASSERT, since found[0] below needs an entry.
            ASSERT_EQ(found.size(), 1u) << describe(found);
            EXPECT_EQ(found[0].file, c.file);
            EXPECT_EQ(found[0].line, 2);
            EXPECT_EQ(found[0].why, c.why);
        }
    }
}

// The tree has no reports/r.hpp, so either file would be reported as "is not a file of the tree"
// if it were read; an empty result therefore proves that both folders were skipped.
TEST(IncludeCheck, LeavesBuildAndHiddenFoldersOut) {
    TempDir tree;
    for (const char* file : {"build/ci/gen.cpp", ".git/x.cpp"}) {
        fs::create_directories((tree.path() / file).parent_path());
        std::ofstream(tree.path() / file) << "#include \"reports/r.hpp\"\n";
    }
    EXPECT_TRUE(checkIncludes(tree.path(), tableOf(SMALL_TABLE)).empty());
}

// Runs the check on the real source tree, so adding a folder without a row, or an include against
// the layers, fails here.
TEST(IncludeCheck, EveryIncludeOfTheTreeKeepsToTheLayerTable) {
    std::ifstream rows(fs::path(ZOR_SOURCE_DIR) / "cmake" / "layers.txt");
    ASSERT_TRUE(rows) << "cmake/layers.txt is missing";
    const auto table = LayerTable::read(rows);
    // The message is built only when the expectation fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(table.errors().empty()) << table.errors().front();
    const auto found = checkIncludes(ZOR_SOURCE_DIR, table);
    EXPECT_TRUE(found.empty()) << describe(found);
}
