// A report sent to a port that shows it on the screen: the viewer over the headless display,
// paged, searched and printed again, against the text the same report writes to a file port.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "list_reports/report_bench.hpp"
#include "reports/list_reports.hpp"
#include "reports/report_viewer.hpp"
#include "reports/screen_report_console.hpp"
#include "services/screen/headless.hpp"
#include "services/screen/keys.hpp"

namespace zor::reports {
namespace {

namespace fs = std::filesystem;
namespace keys = screen::keys;
using testing::ReportBench;

constexpr screen::Attr BODY = 0x07, FOUND = 0x70;

// A line of a report as it stands on a printed page: carriage returns only bring the head back.
std::string onPaper(std::string line) {
    std::erase(line, '\r');
    line.resize(screen::COLS, ' ');
    return line;
}

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// The files open in this process whose path lies under `folder`, with what each links to.
std::vector<std::pair<int, std::string>> openFilesUnder(const fs::path& folder) {
    std::vector<std::pair<int, std::string>> found;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const std::string target = fs::read_symlink(entry.path(), ec).string();
        if (!ec && target.starts_with(folder.string() + "/"))
            found.emplace_back(std::stoi(entry.path().filename().string()), target);
    }
    return found;
}

class ReportViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* before = std::getenv("TMPDIR");
        if (before) tmpBefore_ = before;
        ::setenv("TMPDIR", tmp.path().c_str(), 1);
        bench.addDrivers(150);
        bench.st->scr = &scr;
        text_ = filePortText();
        lines_ = testing::linesOf(text_);
        lines_.pop_back();  // what follows the last line feed: the carriage return of the footer
        pages_ = static_cast<long>(lines_.size()) / 66;
        ASSERT_GE(pages_, 3);
        ASSERT_EQ(lines_.size() % 66, 0u);
    }
    void TearDown() override {
        if (tmpBefore_.empty()) ::unsetenv("TMPDIR");
        else ::setenv("TMPDIR", tmpBefore_.c_str(), 1);
    }

    std::string filePortText() {
        bench.settings.device = "LPT1";
        DRVLIST(*bench.st, bench.env);
        const std::string text = bench.output();
        fs::remove(bench.dir / "lpt1.txt");
        return text;
    }
    // DRVLIST on the port that shows it; the keys queued run the viewer.
    void view() {
        bench.settings.device = "LPT3";
        DRVLIST(*bench.st, env);
        EXPECT_EQ(keys.pending(), 0u);
    }

    // The screen shows the report from line `top` (from 0), and row 25 the page of that line.
    void expectShowsFrom(long top) {
        for (int row = 1; row <= 24; ++row) {
            const auto n = static_cast<std::size_t>(top + row - 1);
            EXPECT_EQ(keys.row(row), n < lines_.size() ? onPaper(lines_[n]) : std::string(80, ' ')) << "row " << row;
        }
        const std::string status = "DRVLIST  PAGE " + std::to_string(top / 66 + 1) + " OF " + std::to_string(pages_);
        EXPECT_NE(keys.row(25).find(status), std::string::npos) << keys.row(25);
        EXPECT_NE(keys.row(25).find("F10=Print Esc=Close"), std::string::npos) << keys.row(25);
    }

    // The lines that hold `text`, either case.
    std::vector<long> linesHolding(const std::string& text) const {
        std::vector<long> hits;
        for (std::size_t i = 0; i < lines_.size(); ++i)
            if (upper(lines_[i]).find(upper(text)) != std::string::npos) hits.push_back(static_cast<long>(i));
        return hits;
    }

    // The found line stands on the screen in the highlight, and no other.
    void expectFound(long line) {
        int highlighted = 0;
        for (int row = 1; row <= 24; ++row)
            if (keys.attr(row, 1) == FOUND) {
                ++highlighted;
                EXPECT_EQ(keys.row(row), onPaper(lines_[static_cast<std::size_t>(line)]));
            } else {
                EXPECT_EQ(keys.attr(row, 1), BODY);
            }
        EXPECT_EQ(highlighted, 1);
    }

    void find(const std::string& text) { keys.key('/').type(text).key(keys::ENTER); }

    testing::TempDir tmp;
    ReportBench bench;
    screen::Headless keys;
    screen::Screen scr{keys};
    ScreenReportConsole console{scr};
    print::Printer printer{{{"LPT1", print::Destination::file("lpt1.txt")}, {"LPT3", print::Destination::screen()}},
                           bench.dir.path()};
    ReportEnv env{bench.settings, printer, console, ReportPace::everyBand()};
    std::string text_;
    std::vector<std::string> lines_;
    long pages_ = 0;

private:
    std::string tmpBefore_;
};

TEST_F(ReportViewerTest, PagingKeysMoveByScreenLineAndPage) {
    const long lines = static_cast<long>(lines_.size());
    const long lastPage = (pages_ - 1) * 66;
    const struct Step {
        int key;
        long top;
        // clang-format off
    } steps[] = {
        {keys::PGDN, 24},        {keys::PGDN, 48},       {keys::DOWN, 49},       {keys::UP, 48},
        {keys::PGUP, 24},        {keys::CTRL_PGDN, lastPage}, {keys::PGDN, lastPage + 24},
        {keys::PGDN, lines - 24},  // no further than the last screenful
        {keys::DOWN, lines - 24},
        {keys::CTRL_PGUP, 0},    {keys::UP, 0},          {keys::PGUP, 0},        {keys::END, lastPage},
        {keys::HOME, 0},
    };
    // clang-format on
    keys.then([&] { expectShowsFrom(0); });
    for (const Step& step : steps)
        keys.key(step.key).then([&, step] {
            SCOPED_TRACE(keys::name(step.key));
            expectShowsFrom(step.top);
        });
    keys.key(keys::ESC);
    view();
}

TEST_F(ReportViewerTest, SearchFindsEitherCaseAndF3GoesOnThenWraps) {
    const std::vector<long> hits = linesHolding("DRIVER 15");
    ASSERT_EQ(hits.size(), 2u);  // DRIVER 15 and DRIVER 150
    ASSERT_GT(hits[0], 24);      // the first is off the first screen
    keys.then([] {});            // the viewer is open: the report has not read these keys
    find("driver 15");
    keys.then([&] {
        expectFound(hits[0]);
        EXPECT_EQ(keys.row(1), onPaper(lines_[static_cast<std::size_t>(hits[0])]));
    });
    keys.key(keys::F3).then([&] { expectFound(hits[1]); });
    keys.key(keys::F3).then([&] {
        expectFound(hits[0]);
        EXPECT_NE(keys.row(25).find("\"driver 15\" FOUND FROM THE FIRST PAGE ON"), std::string::npos) << keys.row(25);
    });
    // Esc in the prompt keeps the text searched before.
    keys.key('/').type("XYZ").key(keys::ESC).key(keys::F3).then([&] { expectFound(hits[1]); });
    const int beeps = keys.beeps();
    find("nobody");
    keys.then([&] {
        EXPECT_NE(keys.row(25).find("\"nobody\" NOT FOUND"), std::string::npos) << keys.row(25);
        EXPECT_EQ(keys.beeps(), beeps + 1);
    });
    keys.key(keys::DOWN).then([&] { EXPECT_NE(keys.row(25).find("DRVLIST  PAGE"), std::string::npos); });
    keys.key(keys::ESC);
    view();
}

TEST_F(ReportViewerTest, F10PrintsTheSamePagesOnTheChosenPortAndTheDeviceStays) {
    keys.then([] {}).key(keys::F10).key(keys::ENTER);  // PRN_CHOICE: the bar stands on LPT1:
    keys.then([&] { EXPECT_NE(keys.row(25).find("PRINTED ON LPT1:"), std::string::npos) << keys.row(25); });
    keys.key(keys::ESC);
    view();
    EXPECT_EQ(testing::readFile(bench.dir / "lpt1.txt"), text_);
    EXPECT_EQ(bench.settings.device, "LPT3");
}

// clang-format off
TEST_F(ReportViewerTest, EscOrF12ClosesTheViewerOverWhatWasThere) {
    const screen::WindowDecl menu{.row = 1, .col = 1, .height = 25, .width = 80, .attr = 0x17, .help = {},
                                  .items = {screen::text(3, 10, "THE MENU")}, .fields = {}};
    for (int key : {keys::ESC, keys::CTRL_ESC}) {
        SCOPED_TRACE(keys::name(key));
        screen::Window under(scr, menu);
        keys.then([&] { expectShowsFrom(0); }).key(key);
        view();
        EXPECT_EQ(scr.depth(), 1);
        scr.refresh();
        EXPECT_EQ(keys.text(3, 10, 8), "THE MENU");
    }
}
// clang-format on

TEST_F(ReportViewerTest, TheReportIsKeptInAnUnnamedPrivateFileThatGoesWithTheViewer) {
    keys.then([&] {
        EXPECT_TRUE(fs::is_empty(tmp.path()));  // no name for anyone to find
        const auto open = openFilesUnder(tmp.path());
        ASSERT_EQ(open.size(), 1u);
        EXPECT_NE(open[0].second.find("(deleted)"), std::string::npos) << open[0].second;
        struct stat st {};
        ASSERT_EQ(::fstat(open[0].first, &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(static_cast<std::uint64_t>(st.st_size), text_.size());
        EXPECT_TRUE(::fcntl(open[0].first, F_GETFD) & FD_CLOEXEC);  // never handed to a print command
    });
    keys.key(keys::ESC);
    view();
    EXPECT_TRUE(openFilesUnder(tmp.path()).empty());
}

TEST(ShownLine, ACarriageReturnOverprintsAndControlCharactersShowNothing) {
    const struct {
        const char* printed;
        const char* shown;
        // clang-format off
    } cases[] = {
        {"\rTOTAL", "TOTAL"},
        {"ABCDEF\r  X", "ABXDEF"},
        {"A\x07" "B\x0c" "C", "ABC"},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::string expected = c.shown;
        expected.resize(80, ' ');
        EXPECT_EQ(shownLine(c.printed), expected) << c.printed;
    }
    EXPECT_EQ(shownLine(std::string(100, 'X')), std::string(80, 'X'));
}

}  // namespace
}  // namespace zor::reports
