// The help file and its topics, the stop window, and running outside commands.
#include <unistd.h>
#include <cstdlib>
#include <fstream>

#include "screen_fixture.hpp"
#include "services/screen/help_file.hpp"
#include "support/temp_dir.hpp"

namespace zor::screen::testing {
namespace {

TEST(HelpFile, TopicsRunToTheNextHeadingWithoutNotesOrTrailingBlanks) {
    HelpFile h;
    // Text above the first heading belongs to no topic, so "before any topic" must vanish. [One]
    // keeps the indent of its second line but loses the # line inside it and the two blank lines
    // before the next heading. The [two] part has CR LF line ends, and "second" must come back
    // without the CR.
    h.parse("# a note\nbefore any topic\n[One]\nfirst line\n# not shown\n  indented\n\n\n[two]\r\nsecond\r\n");
    // Headings are matched with letter case ignored: "one" finds [One] and "TWO" finds [two].
    EXPECT_EQ(h.topic("one"), (std::vector<std::string>{"first line", "  indented"}));
    EXPECT_EQ(h.topic("TWO"), (std::vector<std::string>{"second"}));
    EXPECT_FALSE(h.topic("three"));
}

TEST(HelpFile, TheDataDirectoryComesBeforeTheProgramsDirectory) {
    const zor::testing::TempDir tmp;
    const auto& base = tmp.path();
    std::filesystem::create_directories(base / "data");
    std::filesystem::create_directories(base / "bin");
    std::ofstream(base / "bin" / "zor.hlp") << "[x]\nbin\n";
    // Only bin holds the file at this point, so the search has to fall through to the second
    // directory. The copy written to data next changes the answer, which shows the order of the
    // two. Each stream is a temporary that closes at the end of its statement, so the file is
    // complete before find() looks.
    EXPECT_EQ(HelpFile::find("zor.hlp", base / "data", base / "bin"), base / "bin" / "zor.hlp");
    std::ofstream(base / "data" / "zor.hlp") << "[x]\ndata\n";
    EXPECT_EQ(HelpFile::find("zor.hlp", base / "data", base / "bin"), base / "data" / "zor.hlp");
    EXPECT_FALSE(HelpFile::find("none.hlp", base / "data", base / "bin"));
}

TEST(HelpFile, EveryTopicTheScreensNameHasItsText) {
    HelpFile h;
    ASSERT_TRUE(h.load(std::filesystem::path(ZOR_SOURCE_DIR) / "help" / "zor.hlp"));
    for (const char* topic : {"keys",   "admmain", "rpthlp",   "t",        "c1",      "ss4",   "r1",   "34",
                              "35",     "36",      "38",       "77",       "act1",    "act2",  "act3", "help41",
                              "help42", "help44",  "zipcode1", "paytocod", "datehlp", "prnhlp"}) {
        auto text = h.topic(topic);
        // This must be an ASSERT, because the lines below dereference the result.
        ASSERT_TRUE(text) << "no topic [" << topic << "]";
        EXPECT_GE(text->size(), 2u) << topic;
        for (const auto& line : *text) EXPECT_LE(line.size(), 74u) << topic << ": " << line;
    }
    // The result is dereferenced without a check of its own: "keys" is in the list above, and a
    // missing topic there has already ended the test.
    auto keysTopic = h.topic("keys");
    bool f12 = false;
    for (const auto& line : *keysTopic) f12 = f12 || line.find("F12") != std::string::npos;
    EXPECT_TRUE(f12) << "the key help must name F12 as Ctrl-Esc";
}

using HelpTest = ScreenTest;

// The help file is named while the program starts and read at the first F1.
TEST_F(HelpTest, F1ShowsTheNamedFilesTopicOrSaysTheFileWasNotFound) {
    const zor::testing::TempDir data;
    data.write("here.hlp", "[keys]\nTHE KEYS OF EVERY SCREEN\n[menu]\nTHE MENU'S OWN TOPIC\n");
    struct Case {
        const char* name;
        const char* topic;
        const char* shown;
    };
    // An empty topic name falls back to [keys]. An unknown topic and a missing file each put their
    // own message on the screen.
    const Case cases[] = {
        {"here.hlp", "menu", "THE MENU'S OWN TOPIC"},
        {"here.hlp", "", "THE KEYS OF EVERY SCREEN"},
        {"here.hlp", "none", "There is no help for this item yet (topic none)."},
        {"none.hlp", "menu", "The help file none.hlp was not found."},
    };
    // The cases name their files without a directory, so the temporary directory is made current
    // for the loop and the old one is put back afterwards.
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(data.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " [" + c.topic + "]");
        scr.setHelpFile(c.name);
        // showHelp() waits for a key, so the check and the Esc are queued before the call. The
        // check then runs while the help is on display, and the Esc closes it.
        keys.then([&] { EXPECT_NE(keys.grid().dump().find(c.shown), std::string::npos) << keys.dump(); })
            .key(keys::ESC);
        scr.showHelp(c.topic);
        EXPECT_EQ(keys.pending(), 0u);
    }
    std::filesystem::current_path(was);
}

using StopTest = ScreenTest;

// The 'x' must not end the first wait. If it did, the Enter would still be queued, and the second
// stop() would return on it instead of throwing at the Esc.
TEST_F(StopTest, EnterGoesBackToTheCallerAndEscEndsTheProgram) {
    scr.show(12, 1, "BEHIND");
    const Grid before = scr.grid();
    keys.then([&] {
            const std::string all = keys.grid().dump();
            EXPECT_NE(all.find("Program Stop  'tldrv: FILE NOT FOUND'"), std::string::npos) << keys.dump();
            EXPECT_NE(all.find("Press Esc to quit program, Enter to continue"), std::string::npos);
        })
        .keys({'x', keys::ENTER});
    scr.stop("tldrv: FILE NOT FOUND");
    EXPECT_EQ(keys.beeps(), 1);
    EXPECT_EQ(scr.grid(), before);
    keys.key(keys::ESC);
    EXPECT_THROW(scr.stop("again"), ProgramExit);
}

// The message is 110 characters long. Looking for its last words together with the closing quote
// fails if the text is cut off instead of wrapped.
TEST_F(StopTest, ALongMessageIsWrappedInsideTheWindow) {
    keys.then([&] {
            const std::string all = keys.grid().dump();
            EXPECT_NE(all.find("ENDS HERE'"), std::string::npos) << keys.dump();
        })
        .key(keys::ENTER);
    scr.stop(std::string(100, 'A') + " ENDS HERE");
}

// COMSPEC belongs to the whole process, so each test puts back what it found. The value is copied
// into a string because a later setenv() may invalidate the pointer from getenv(), and hadComspec
// tells an unset variable from an empty one.
class RunTest : public ScreenTest {
protected:
    void SetUp() override {
        dir = tmp.path();
        const char* old = std::getenv("COMSPEC");
        if (old) saved = old;
        hadComspec = old != nullptr;
    }
    void TearDown() override {
        if (hadComspec) setenv("COMSPEC", saved.c_str(), 1);
        else unsetenv("COMSPEC");
    }
    zor::testing::TempDir tmp;
    std::filesystem::path dir;
    std::string saved;
    bool hadComspec = false;
};

TEST_F(RunTest, TheCommandIsTheInterpretersOneArgumentNeverASecondShellLine) {
    unsetenv("COMSPEC");
    const auto script = dir / "rpt.bat";
    std::ofstream(script) << "echo ran > '" << (dir / "ran.txt").string() << "'\n";
    EXPECT_TRUE(scr.run(script.string()));
    EXPECT_TRUE(std::filesystem::exists(dir / "ran.txt"));
    EXPECT_EQ(keys.suspends(), 1);
    // A command line with shell syntax names a script that does not exist; nothing runs.
    const auto marker = dir / "injected";
    keys.key('x');  // the interpreter's failure waits for a key
    // The result is true although the script does not exist: run() reports whether the interpreter
    // started, not how the command ended. Compare the false result in the next test.
    EXPECT_TRUE(scr.run(script.string() + "; touch " + marker.string()));
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_EQ(keys.heldLines().size(), 1u);
}

TEST_F(RunTest, AnInterpreterThatCannotStartSaysBadCommand) {
    setenv("COMSPEC", (dir / "no-such-shell").c_str(), 1);
    keys.then([&] { EXPECT_NE(keys.grid().dump().find("BAD COMMAND GIVEN TO RUN"), std::string::npos) << keys.dump(); })
        .key(keys::ENTER);
    // The message window waits for the queued Enter, and depth 0 afterwards shows that it was
    // closed again before run() returned.
    EXPECT_FALSE(scr.run("rpt.bat"));
    EXPECT_EQ(scr.depth(), 0);
}

}  // namespace
}  // namespace zor::screen::testing
