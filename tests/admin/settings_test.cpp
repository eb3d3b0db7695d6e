// zor.toml: what a good file gives, and that a bad one is refused naming the file, the line
// and the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <utility>
#include <vector>

#include "admin/settings_template.hpp"
#include "station/settings.hpp"
#include "support/temp_dir.hpp"

namespace {

using zor::print::Destination;
using zor::station::parseSettings;

TEST(Settings, AFullFileGivesCompanyPrintersAndPasswordFile) {
    const char* text = R"(
owner_password_file = "secret/owner"
[company]
name  = "MIDWEST FREIGHT LINES"
city  = "DES MOINES"
state = "IA"
[printers]
PRN  = { file = "PRN.TXT" }
lpt1 = { command = ["lp", "-d", "front-desk"] }
LPT2 = { device = "/dev/usb/lp0" }
LPT3 = { pdf = "reports/{report}-{date}.pdf", view = true }
COM1 = { view = true }
COM2 = { file = "com2.txt", view = false }
)";
    auto r = parseSettings(text, "/data/zor.toml", "/data");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.settings.company.name, "MIDWEST FREIGHT LINES");
    EXPECT_EQ(r.settings.company.city, "DES MOINES");
    EXPECT_EQ(r.settings.company.state, "IA");
    EXPECT_EQ(r.settings.printers.at("PRN"), Destination::file("PRN.TXT"));
    EXPECT_EQ(r.settings.printers.at("LPT1"), Destination::run({"lp", "-d", "front-desk"}));
    EXPECT_EQ(r.settings.printers.at("LPT2"), Destination::device("/dev/usb/lp0"));
    EXPECT_EQ(r.settings.printers.at("LPT3"), Destination::pdf("reports/{report}-{date}.pdf").shown());
    EXPECT_EQ(r.settings.printers.at("COM1"), Destination::screen());
    EXPECT_EQ(r.settings.printers.at("COM2"), Destination::file("com2.txt"));
    ASSERT_TRUE(r.settings.ownerPasswordFile);
    EXPECT_EQ(*r.settings.ownerPasswordFile, "/data/secret/owner");
}

// Reports print record texts in code page 437; the company identity is kept in it too, and
// each printer says which character set it takes.
TEST(Settings, CompanyTextsAreKeptInCodePage437AndEachPrinterHasAnEncoding) {
    const char* text =
        "[company]\n"
        "name = \"CAFÉ MÜLLER FREIGHT\"\n"
        "city = \"KÖLN\"\n"
        "[printers]\n"
        "PRN  = { file = \"PRN.TXT\" }\n"
        "LPT1 = { device = \"/dev/usb/lp0\" }\n"
        "LPT2 = { command = [\"lp\"] }\n"
        "LPT3 = { device = \"/dev/ttyS0\", encoding = \"utf-8\" }\n"
        "COM1 = { encoding = \"cp437\", file = \"com1.txt\" }\n";
    auto r = parseSettings(text, "/data/zor.toml", "/data");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.settings.company.name, "CAF\x90 M\x9aLLER FREIGHT");
    EXPECT_EQ(r.settings.company.city, "K\x99LN");
    using zor::print::Encoding;
    const std::pair<const char*, Encoding> encodings[] = {
        {"PRN", Encoding::Utf8},  {"LPT1", Encoding::Cp437}, {"LPT2", Encoding::Utf8},
        {"LPT3", Encoding::Utf8}, {"COM1", Encoding::Cp437},
    };
    for (const auto& [printer, encoding] : encodings) {
        SCOPED_TRACE(printer);
        EXPECT_EQ(r.settings.printers.at(printer).encoding, encoding);
    }
    EXPECT_EQ(r.settings.printers.at("COM1").path, "com1.txt");
}

TEST(Settings, ADirectoryWithoutTheFileHasTheDefaults) {
    zor::testing::TempDir dir;
    auto r = zor::station::loadSettings(dir.path());
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.settings.company.name.empty());
    EXPECT_TRUE(r.settings.printers.empty());
    EXPECT_FALSE(r.settings.ownerPasswordFile);
}

TEST(Settings, ABadFileNamesFileLineAndReason) {
    struct Case {
        const char* text;
        int line;
        const char* reason;
    };
    // clang-format off
    const Case cases[] = {
        {"[company]\nname = \"ACME\nx", 2, ""},                                   // TOML syntax
        {"[company]\nname = 12\n", 2, "company name must be a text"},
        {"[company]\ncity = \"A\"\nstate = \"IOWA\"\n", 3, "company state is longer than 2"},
        {"[company]\nname = \"THIS NAME IS FAR LONGER THAN A REPORT\"\n", 2, "longer than 32"},
        {"[company]\nzip = \"50309\"\n", 2, "unknown company setting \"zip\""},
        {"[compnay]\nname = \"X\"\n", 1, "unknown setting \"compnay\""},
        {"[printers]\nLPT9 = { file = \"x\" }\n", 2, "unknown printer \"LPT9\""},
        {"[printers]\n\nPRN = { fax = \"x\" }\n", 3, "unknown destination \"fax\""},
        {"[printers]\nPRN = { file = \"a\", device = \"b\" }\n", 2, "PRN must be"},
        {"[printers]\nCOM1 = { command = [] }\n", 2, "COM1 command must be a list"},
        {"[printers]\nLPT1 = { file = \"a\" }\nlpt1 = { file = \"b\" }\n", 3, "set twice"},
        {"owner_password_file = \"\"\n", 1, "must not be empty"},
        {"[company]\nname = \"ACME\"\ncity = \"Köln €\"\n", 3, "company city has \"€\", which code page 437 lacks"},
        {"[company]\nname = \"日本\"\n", 2, "company name has \"日\""},
        {"[printers]\nLPT1 = { device = \"/dev/lp0\", encoding = \"latin1\" }\n", 2, "encoding must be \"cp437\" or \"utf-8\""},
        {"[printers]\nLPT1 = { encoding = \"utf-8\" }\n", 2, "LPT1 must be"},
        // A NUL would cut a path or a command word short where it is handed on.
        {"[printers]\nPRN = { file = \"PRN.TXT\\u0000/etc/x\" }\n", 2, "PRN file holds a NUL character"},
        {"[printers]\nLPT1 = { command = [\"lp\", \"-d\\u0000x\"] }\n", 2, "LPT1 command word holds a NUL"},
        {"owner_password_file = \"owner.key\\u0000.old\"\n", 1, "owner_password_file holds a NUL"},
        {"[company]\nname = \"ACME\\u0000\"\n", 2, "company name holds a NUL"},
        {"[printers]\nLPT2 = { pdf = \"\" }\n", 2, "LPT2 pdf must not be empty"},
        {"[printers]\nLPT2 = { pdf = \"a.pdf\", encoding = \"cp437\" }\n", 2, "LPT2 pdf takes no encoding"},
        {"[storage]\nconnection = \"host=db\"\n", 1, "[storage] must name its engine"},
        {"[storage]\nengine = \"mysql\"\n", 2, "storage engine must be \"postgresql\" or \"sqlite\""},
        {"[storage]\nengine = \"postgresql\"\n", 1, "needs its connection"},
        {"[storage]\nengine = \"sqlite\"\nconnection = \"host=db\"\n", 3, "takes no connection"},
        {"[storage]\nengine = \"postgresql\"\nconnection = \"host=db\"\nport = 5432\n", 4, "unknown storage setting \"port\""},
        {"[storage]\nengine = \"postgresql\"\nconnection = \"host=db\"\nschema = \"zor; DROP\"\n", 4, "storage schema must be"},
        {"[storage]\nengine = \"postgresql\"\nconnection = \"host=db\"\nschema = \"Zor\"\n", 4, "storage schema must be"},
        {"[storage]\nengine = \"postgresql\"\nconnection = \"host=db dbname\"\n", 3, "not a libpq connection string"},
        {"[printers]\nLPT3 = { view = \"yes\" }\n", 2, "LPT3 view must be true or false"},
        {"[printers]\nLPT3 = { view = false }\n", 2, "LPT3 must be"},
        {"[printers]\nLPT3 = { view = true, encoding = \"utf-8\" }\n", 2, "LPT3 view alone takes no encoding"},
        // Outside a text or a comment only ASCII is valid; the parser must not be asked about it.
        {"ggP\xEF\xB2\xBF\0,", 1, "not plain ASCII stands outside a text or a comment"},
        {"[company]\nname = \"A\" # \"\ncity = \xC3\xA9\n", 3, "not plain ASCII"},
        {"[company]\nname = '''A''''\xC3\xA9\n", 2, "not plain ASCII"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = parseSettings(c.text, "/srv/zor/zor.toml", "/srv/zor");
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error.find("/srv/zor/zor.toml, line " + std::to_string(c.line) + ": "), std::string::npos)
            << r.error;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    }
}

TEST(Settings, TextsAndCommentsMayHoldAnyCharacter) {
    struct Case {
        const char* text;
        const char* name;  // as kept, in code page 437
    };
    // clang-format off
    const Case cases[] = {
        {"\xEF\xBB\xBF[company]\nname = \"K\xC3\x96LN\"\n", "K\x99LN"},                 // a byte order mark first
        {"# Stra\xC3\x9F\x65 \xEF\xB2\xBF\n[company]\nname = '\xC3\x89'\n", "\x90"},       // a comment, a literal text
        {"[company]\nname = \"A\\\" \xC3\x89\"\n", "A\" \x90"},                           // an escaped quote inside
        {"[company]\nname = 'A\"\\\xC3\x89'\n", "A\"\\\x90"},                             // a literal text's quote and backslash
        {"[company]\nname = \"\"\"A \"\"\"\"\ncity = \"\xC3\x96\"\n", "A \""},             // a three-quote text ending in a quote
        {"[company]\nname = '''\nA\xC3\x89''''\n", "A\x90'"},                              // over two lines, ending in a quote
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = parseSettings(c.text, "/data/zor.toml", "/data");
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.settings.company.name, c.name);
    }
}

TEST(Settings, StorageOnAServerIsTakenWithItsConnectionAndSchema) {
    struct Case {
        const char* text;
        zor::files::Storage::Engine engine;
        const char* connection;
        const char* schema;
    };
    using Engine = zor::files::Storage::Engine;
    const Case cases[] = {
        {"", Engine::Sqlite, "", "zor"},
        {"[storage]\nengine = \"sqlite\"\n", Engine::Sqlite, "", "zor"},
        {"[storage]\nengine = \"postgresql\"\nconnection = \"host=db.office dbname=zor sslmode=verify-full\"\n",
         Engine::Postgresql, "host=db.office dbname=zor sslmode=verify-full", "zor"},
        {"[storage]\nengine = \"postgresql\"\nconnection = \"postgresql://clerk@db.office/zor?sslmode=verify-full\"\n"
         "schema = \"yard_2\"\n",
         Engine::Postgresql, "postgresql://clerk@db.office/zor?sslmode=verify-full", "yard_2"},
        {"[storage]\nengine = \"postgresql\"\nconnection = \"service=zor passfile=/etc/zor/pgpass\"\n",
         Engine::Postgresql, "service=zor passfile=/etc/zor/pgpass", "zor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = parseSettings(c.text, "/data/zor.toml", "/data");
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.settings.storage.engine, c.engine);
        EXPECT_EQ(r.settings.storage.connection, c.connection);
        EXPECT_EQ(r.settings.storage.schema, c.schema);
    }
}

// zor.toml is read by every station's user: a password in it is refused however the
// connection gives it, and the refusal does not show it.
TEST(Settings, AConnectionWithAPasswordIsRefusedWithoutShowingIt) {
    const char* const connections[] = {
        "host=db dbname=zor password=s3cret",
        "host=db password = 's3cret' dbname=zor",
        "host=db dbname=zor password=",
        "host=db sslcert=/etc/zor/c.crt sslkey=/etc/zor/c.key sslpassword=s3cret",
        "postgresql://clerk:s3cret@db.office/zor",
        "postgres://db.office/zor?user=clerk&password=s3cret",
        "postgresql://clerk:s3cret@db.office:5432,db2.office/zor?sslmode=verify-full",
        // Malformed: refused as such, still without its text.
        "host=db password='s3cret",
    };
    for (const char* connection : connections) {
        SCOPED_TRACE(connection);
        std::string text = "[storage]\nengine = \"postgresql\"\n\nconnection = \"";
        for (const char* c = connection; *c; ++c) text += *c == '"' ? std::string("\\\"") : std::string(1, *c);
        text += "\"\n";
        auto r = parseSettings(text, "/srv/zor/zor.toml", "/srv/zor");
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error.find("/srv/zor/zor.toml, line 4: storage connection"), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find("s3cret"), std::string::npos) << r.error;
    }
}

}  // namespace

namespace zor::station {
namespace {

// Every printer example the written zor.toml shows commented is one that parses once the
// "# " is taken away, and the written file itself parses.
TEST(SettingsTemplate, EveryCommentedPrinterExampleParses) {
    const std::string text = admin::settingsTemplate({"MIDWEST FREIGHT LINES", "DES MOINES", "IA"}, "");
    ASSERT_TRUE(parseSettings(text, "zor.toml", "/data").ok()) << parseSettings(text, "zor.toml", "/data").error;
    std::istringstream lines(text);
    static const std::regex example(R"(^# (PRN|LPT\d|COM\d) = \{.*)");
    std::vector<std::string> examples;
    for (std::string line; std::getline(lines, line);) {
        if (!std::regex_match(line, example)) continue;
        examples.push_back(line);
        SCOPED_TRACE(line);
        const auto r = parseSettings("[printers]\n" + line.substr(2) + "\n", "zor.toml", "/data");
        EXPECT_TRUE(r.ok()) << r.error;
    }
    const std::string a4 =
        R"(# LPT1 = { command = ["lp", "-d", "office", "-t", "{title}", "-o", "media=A4", "-o", "lpi=5.65"] })";
    for (const std::string& shown : {a4, std::string("# COM2 = { view = true }"),
                                     std::string(R"(# LPT3 = { pdf = "reports/{report}-{date}.pdf", view = true })")})
        EXPECT_NE(std::find(examples.begin(), examples.end(), shown), examples.end()) << shown;
}

}  // namespace
}  // namespace zor::station
