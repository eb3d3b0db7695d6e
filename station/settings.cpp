/*
 * Turns the settings text into a Settings value or one error message with its line. loadSettings
 * reads the file and parseSettings passes the text through asciiSettingsText and the TOML parser;
 * readSettings then walks the table and gives each section to its own reader. The readers call
 * refuse at the first bad value, which throws BadSetting up to parseSettings, so the caller gets
 * either complete settings or an error. Unknown keys are refused rather than passed over, so a
 * misspelt name does not go unnoticed.
 */
#include "station/settings.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>

#include <libpq-fe.h>
#include <toml++/toml.h>

#include "services/files/postgresql_client.hpp"
#include "services/values/cp437.hpp"
#include "station/settings_text.hpp"

namespace zor::station {
namespace {

// Raised while walking the parsed table; caught once in parseSettings.
struct BadSetting {
    std::size_t line;
    std::string reason;
};

// The parser keeps each node's position in the source, which is how a value refused long after
// parsing can still name its line.
std::size_t lineOf(const toml::node& node) { return node.source().begin.line; }

// Never returns, so the readers may use a pointer right after the check that refuses its null
// case, and need no return value after a refusal.
[[noreturn]] void refuse(const toml::node& node, std::string reason) {
    throw BadSetting{lineOf(node), std::move(reason)};
}

// Counts the bytes that do not continue a character, those whose top two bits are not 10. "é" is
// C3 A9: C3 & C0 is C0 and counts, A9 & C0 is 80 and does not, so the result is 1.
std::size_t characters(std::string_view utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The shared reader for text settings. maxLength counts characters, not bytes, and an empty text
// passes: callers that need one filled must check it themselves.
std::string textValue(const toml::node& node, std::string_view name, std::size_t maxLength) {
    const auto* s = node.as_string();
    if (!s) refuse(node, std::string(name) + " must be a text in quotes");
    std::string value = s->get();
    // A TOML text can hold a NUL through an escape, and C interfaces that take paths, arguments or
    // connection strings would end the text there.
    if (value.find('\0') != std::string::npos)
        refuse(node, std::string(name) + " holds a NUL character, which no setting may hold");
    if (characters(value) > maxLength)
        refuse(node, std::string(name) + " is longer than " + std::to_string(maxLength) + " characters");
    return value;
}

std::string upper(std::string_view s) {
    std::string out(s);
    // toupper is defined only for unsigned char values and EOF, so a negative char must be cast
    // first.
    for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Compares exactly, so the name must have been through upper already.
bool isPrinterName(const std::string& name) {
    const auto& ports = print::portNames();
    return name == print::STANDARD_PRINTER || std::find(ports.begin(), ports.end(), name) != ports.end();
}

// A text that reports print: kept in code page 437, as the records keep theirs, so that a
// report is in one character set and its columns count characters.
std::string printedText(const toml::node& node, std::string_view name, std::size_t maxLength) {
    const std::string utf8 = textValue(node, name, maxLength);
    cp437::Decoded stored = cp437::fromUtf8(utf8);
    if (!stored.ok) {
        std::size_t at = 0;
        // badAt counts characters while substr needs bytes, so the text is walked one character at
        // a time. With badAt 2 in "aé€", the steps of 1 and 2 bytes bring at to 3, where the
        // refused character begins.
        for (std::size_t i = 0; i < stored.badAt; ++i) cp437::nextUtf8(utf8, at);
        std::size_t end = at;
        // When a character can be decoded here, the text is sound UTF-8 and code page 437 lacks
        // that character; when not, the bytes themselves are broken.
        const bool character = cp437::nextUtf8(utf8, end).has_value();
        refuse(node,
               std::string(name) + (character ? " has \"" + utf8.substr(at, end - at) + "\", which code page 437 lacks"
                                              : " is not UTF-8 text"));
    }
    return std::move(stored.bytes);
}

Company readCompany(const toml::node& node) {
    const auto* table = node.as_table();
    if (!table) refuse(node, "[company] must be a table");
    // Keys that are absent leave the defaults of Company as they are.
    Company company;
    for (const auto& [key, value] : *table) {
        if (key == "name") company.name = printedText(value, "company name", 32);
        else if (key == "city") company.city = printedText(value, "company city", 25);
        else if (key == "state") company.state = printedText(value, "company state", 2);
        else refuse(value, "unknown company setting \"" + std::string(key.str()) + "\" (name, city or state)");
    }
    return company;
}

print::Encoding readEncoding(const std::string& printer, const toml::node& node) {
    const std::string name = textValue(node, printer + " encoding", 16);
    if (name == "cp437") return print::Encoding::Cp437;
    if (name == "utf-8") return print::Encoding::Utf8;
    refuse(node, printer + " encoding must be \"cp437\" or \"utf-8\"");
}

bool readView(const std::string& printer, const toml::node& node) {
    const auto* flag = node.as_boolean();
    if (!flag) refuse(node, printer + " view must be true or false");
    return flag->get();
}

// Reads one printer's table in two stages. The loop collects at most one destination, an optional
// encoding and the view flag, in whatever order the keys come; only after it are the combinations
// judged, since a key may depend on one that is met later.
print::Destination readDestination(const std::string& printer, const toml::node& node) {
    const std::string shapes =
        printer +
        " must be { file = \"...\" }, { device = \"...\" }, { command = [...] }, { pdf = \"...\" } or { view = true }";
    const auto* table = node.as_table();
    if (!table || table->empty()) refuse(node, shapes);
    std::optional<print::Destination> where;
    std::optional<print::Encoding> encoding;
    bool view = false;
    for (const auto& [kind, value] : *table) {
        if (kind == "encoding") {
            encoding = readEncoding(printer, value);
            continue;
        }
        if (kind == "view") {
            view = readView(printer, value);
            continue;
        }
        // encoding and view have been dealt with above, so any key that gets here with where
        // already filled is one too many, as in { file = "a", pdf = "b" }.
        if (where) refuse(value, shapes + ", with an encoding and view = true if need be");
        if (kind == "file" || kind == "device" || kind == "pdf") {
            std::string path = textValue(value, printer + " " + std::string(kind.str()), 4096);
            if (path.empty()) refuse(value, printer + " " + std::string(kind.str()) + " must not be empty");
            where = kind == "file"     ? print::Destination::file(path)
                    : kind == "device" ? print::Destination::device(path)
                                       : print::Destination::pdf(path);
        } else if (kind == "command") {
            const auto* argv = value.as_array();
            if (!argv || argv->empty()) refuse(value, printer + " command must be a list of texts, the program first");
            std::vector<std::string> words;
            // Each word stays an argument of its own, and words after the program may be empty.
            for (const auto& word : *argv) words.push_back(textValue(word, printer + " command word", 4096));
            if (words.front().empty()) refuse(value, printer + " command must name a program");
            where = print::Destination::run(std::move(words));
        } else {
            refuse(value, "unknown destination \"" + std::string(kind.str()) + "\" for " + printer +
                              " (file, device, command, pdf or view, and encoding)");
        }
    }
    // view = true without a destination means the screen itself. view = false alone names no
    // destination and is refused below.
    if (!where && view) {
        if (encoding)
            refuse(*table->get("encoding"),
                   printer + " view alone takes no encoding: the screen shows the characters themselves");
        return print::Destination::screen();
    }
    if (!where) refuse(node, shapes);
    if (encoding && where->kind == print::Destination::Kind::Pdf)
        refuse(*table->get("encoding"), printer + " pdf takes no encoding: a PDF holds the characters themselves");
    // in and shown each yield the destination with one more property. { file = "out.txt", encoding
    // = "utf-8", view = true } becomes file("out.txt"), then in(Utf8), then shown().
    print::Destination d = encoding ? where->in(*encoding) : *where;
    return view ? d.shown() : d;
}

print::PrinterTable readPrinters(const toml::node& node) {
    const auto* table = node.as_table();
    if (!table) refuse(node, "[printers] must be a table");
    print::PrinterTable printers;
    for (const auto& [key, value] : *table) {
        std::string name = upper(key.str());
        if (!isPrinterName(name))
            refuse(value, "unknown printer \"" + std::string(key.str()) + "\" (PRN, LPT1 to LPT3, COM1 or COM2)");
        // TOML keys are case-sensitive, so "lpt1" and "LPT1" both get past the parser; they meet
        // here under the same upper-case name.
        if (printers.count(name)) refuse(value, "printer " + name + " is set twice");
        printers.emplace(name, readDestination(name, value));
    }
    return printers;
}

Warnings readWarnings(const toml::node& node) {
    const auto* table = node.as_table();
    if (!table) refuse(node, "[warnings] must be a table");
    Warnings warnings;
    for (const auto& [key, value] : *table) {
        if (key != "days_ahead")
            refuse(value, "unknown warnings setting \"" + std::string(key.str()) + "\" (days_ahead)");
        const auto* days = value.as_integer();
        // as_integer gives null for a text or for 30.0. The range is checked on the 64-bit value,
        // so the cast to int below cannot lose anything.
        if (!days || days->get() < 0 || days->get() > 365)
            refuse(value, "days_ahead must be a whole number of days from 0 to 365");
        warnings.daysAhead = static_cast<int>(days->get());
    }
    return warnings;
}

files::Storage readStorage(const toml::node& node) {
    const auto* table = node.as_table();
    if (!table) refuse(node, "[storage] must be a table");
    files::Storage storage;
    // The engine is fetched before the loop because the checks on the other keys depend on it,
    // wherever it stands in the section.
    const toml::node* engine = table->get("engine");
    if (!engine) refuse(node, "[storage] must name its engine (engine = \"postgresql\" or \"sqlite\")");
    const std::string engineName = textValue(*engine, "storage engine", 16);
    // "sqlite" changes nothing here: it leaves the engine a new Storage starts with.
    if (engineName == "postgresql") storage.engine = files::Storage::Engine::Postgresql;
    else if (engineName != "sqlite") refuse(*engine, "storage engine must be \"postgresql\" or \"sqlite\"");
    for (const auto& [key, value] : *table) {
        if (key == "engine") continue;
        // A connection or schema beside "sqlite" would have no effect, so it is refused instead of
        // being ignored.
        if (storage.engine == files::Storage::Engine::Sqlite)
            refuse(value,
                   "engine \"sqlite\" keeps the files in the data directory and takes no " + std::string(key.str()));
        if (key == "connection") {
            storage.connection = textValue(value, "storage connection", 4096);
            if (auto problem = connectionProblem(storage.connection); !problem.empty())
                refuse(value, "storage connection " + problem);
        } else if (key == "schema") {
            storage.schema = textValue(value, "storage schema", 63);
            if (auto problem = schemaProblem(storage.schema); !problem.empty())
                refuse(value, "storage schema " + problem);
        } else {
            refuse(value, "unknown storage setting \"" + std::string(key.str()) + "\" (engine, connection or schema)");
        }
    }
    // Checked after the loop, when every key has been seen; this also catches a connection given
    // as an empty text. A missing schema is no error and keeps the default.
    if (storage.engine == files::Storage::Engine::Postgresql && storage.connection.empty())
        refuse(node, "engine \"postgresql\" needs its connection (connection = \"host=... dbname=...\")");
    return storage;
}

Settings readSettings(const toml::table& root, const std::filesystem::path& dataDir) {
    Settings settings;
    for (const auto& [key, value] : root) {
        if (key == "company") settings.company = readCompany(value);
        else if (key == "printers") settings.printers = readPrinters(value);
        else if (key == "warnings") settings.warnings = readWarnings(value);
        else if (key == "storage") settings.storage = readStorage(value);
        else if (key == "owner_password_file") {
            std::string path = textValue(value, "owner_password_file", 4096);
            if (path.empty()) refuse(value, "owner_password_file must not be empty");
            // A relative path counts from the data directory, while an absolute one replaces it,
            // as the / operator of path does. With dataDir /srv/zor, "../keys/pw" becomes
            // /srv/keys/pw; the dots are resolved in the text alone, without looking at symbolic
            // links.
            settings.ownerPasswordFile = std::filesystem::absolute(dataDir / path).lexically_normal();
        } else {
            refuse(value, "unknown setting \"" + std::string(key.str()) +
                              "\" (owner_password_file, [company], [printers], [warnings] or [storage])");
        }
    }
    return settings;
}

std::string located(const std::filesystem::path& file, std::size_t line, const std::string& reason) {
    return "Settings file " + file.string() + ", line " + std::to_string(line) + ": " + reason;
}

}  // namespace

// Returns an empty text when the connection may be used, otherwise the end of a sentence that the
// caller begins with the setting's name. The string is only parsed; no connection is made.
std::string connectionProblem(const std::string& connection) {
    // Must come first: the PQ functions below need the client library to be loaded.
    if (std::string why; !files::postgresqlClientLoads(why)) return "cannot be checked: " + why;
    char* parseError = nullptr;
    PQconninfoOption* options = PQconninfoParse(connection.c_str(), &parseError);
    // The parser's message may quote the string, and with it a password: it is not shown.
    if (parseError) PQfreemem(parseError);
    if (!options) return "is not a libpq connection string (host=... dbname=...) or URI (postgresql://...)";
    bool password = false;
    // libpq ends the option array with an entry whose keyword is null. val is null for options
    // that have no value, so a password counts only when one is present, in the key=value form and
    // in a URI alike.
    for (const PQconninfoOption* o = options; o->keyword; ++o) {
        const std::string_view keyword = o->keyword;
        if (o->val && (keyword == "password" || keyword == "sslpassword")) password = true;
    }
    // Frees the array and its strings, so the finding is kept in a flag before this.
    PQconninfoFree(options);
    if (password)
        return "must not hold a password: keep it in the password file of the user who runs the programs "
               "(~/.pgpass or PGPASSFILE), or use a client certificate";
    return {};
}

// PostgreSQL cuts identifiers at 63 bytes and folds unquoted ones to lower case, so a name that
// passes here is the same quoted or not. "zor_1" passes, "1zor" and "Zor" do not.
std::string schemaProblem(const std::string& schema) {
    // The empty test stands before schema[0] is looked at, and && stops there for an empty name.
    const bool plain = !schema.empty() && schema.size() <= 63 && !std::isdigit(static_cast<unsigned char>(schema[0])) &&
                       std::all_of(schema.begin(), schema.end(),
                                   [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
    return plain ? std::string() : "must be a lower-case name of letters, digits and _, not starting with a digit";
}

SettingsResult parseSettings(std::string_view text, const std::filesystem::path& sourceName,
                             const std::filesystem::path& dataDir) {
    SettingsResult result;
    // A refusedLine of 0 means the text was accepted; otherwise it is the line to report and the
    // parser is not run.
    const AsciiSettingsText ascii = asciiSettingsText(text);
    if (ascii.refusedLine != 0) {
        result.error = located(sourceName, ascii.refusedLine, ascii.reason);
        return result;
    }
    try {
        toml::table root = toml::parse(ascii.text, sourceName.string());
        // Assigned only after every section was read, so a refusal leaves the default settings in
        // the result beside the error.
        result.settings = readSettings(root, dataDir);
    } catch (const toml::parse_error& e) {
        result.error = located(sourceName, e.source().begin.line, std::string(e.description()));
    } catch (const BadSetting& bad) {
        result.error = located(sourceName, bad.line, bad.reason);
    }
    return result;
}

// A data directory without a settings file is normal and gives the defaults without an error; a
// file that is there but cannot be opened is an error.
SettingsResult loadSettings(const std::filesystem::path& dataDir) {
    const auto file = dataDir / SETTINGS_FILE_NAME;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    // Binary mode hands the bytes on unchanged, line ends included, so parseSettings judges
    // exactly what the file holds.
    std::ifstream in(file, std::ios::binary);
    if (!in) return {{}, "Settings file " + file.string() + ": cannot be read"};
    std::ostringstream text;
    text << in.rdbuf();
    return parseSettings(text.str(), file, dataDir);
}

}  // namespace zor::station
