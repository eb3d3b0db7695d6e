/*
 * Turns zoradmin's arguments into one call of the code that does the work and returns its exit
 * status. runAdmin picks the command and checks the number of its arguments, so the handlers index
 * args without checking again; init is passed on without a count, because it parses its options
 * itself. check, export and import each open the installation first, and report on err and return
 * 1 when that fails. Usage mistakes end in usage or dataFileArg and give 2 before any data file is
 * touched.
 */
#include "admin/admin_cli.hpp"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>

#include "admin/csv_transfer.hpp"
#include "admin/file_check.hpp"
#include "admin/init_directory.hpp"
#include "admin/installation.hpp"
#include "admin/migrate_storage.hpp"
#include "admin/private_file.hpp"
#include "admin/rekey_directory.hpp"
#include "admin/repair_file.hpp"
#include "data/all_files.hpp"

namespace zor::admin {
namespace {

namespace fs = std::filesystem;

constexpr const char* VERSION = "1.0.0";

// Goes to out with status 0 for --help, and to err after the reason, with status 2, when usage
// prints it.
constexpr const char* USAGE =
    "Usage: zoradmin COMMAND ...\n"
    "  init DIR [--demo] [--orders N] [--accounts N] [--labels N] [--seed N]\n"
    "       [--postgresql CONN [--schema NAME]]\n"
    "                              create every data file of a new data directory, empty or\n"
    "                              with a demo company (the counts imply --demo); with\n"
    "                              --postgresql in a schema (zor) on a PostgreSQL server, named\n"
    "                              in DIR/zor.toml (DIR: the current directory if left out)\n"
    "  check DIR                   check every file, key, record and reference\n"
    "  rekey DIR                   encipher every file under a new owner password, all files\n"
    "                              or none, in DIR or on the server its zor.toml names\n"
    "  export FILE.DAT [OUT.csv]   write a data file as CSV (to standard output without OUT)\n"
    "  import FILE.DAT IN.csv      add the rows of a CSV file to a data file, all or none\n"
    "                              (ORDERS.ORX: the freight-bill companions inside ORDERS.DAT)\n"
    "  repair FILE.DAT             move the damaged records of a data file to its quarantine\n"
    "                              table (after asking) and rebuild its keys\n"
    "  import-orders FILE.csv      import into ORDERS.DAT of the current directory\n"
    "  migrate DIR CONN [--schema NAME]\n"
    "  migrate CONN DIR [--schema NAME]\n"
    "                              copy every record of the data files of DIR into a schema\n"
    "                              (zor) on a PostgreSQL server, or back, and compare them\n"
    "  --help, --version\n"
    "The owner password comes from ZOR_OWNER_PASSWORD, else from owner_password_file in\n"
    "zor.toml, else it is asked for.\n";

// Returns 2 whatever the reason, so that a caller can report the mistake and leave in a single
// return statement.
int usage(std::ostream& err, const std::string& why) {
    err << "zoradmin: " << why << "\n" << USAGE;
    return 2;
}

// Takes a whole decimal number from 0 to most, or gives nullopt. from_chars skips no blanks and
// accepts no plus sign, and the comparison with the end of the text refuses anything left over, so
// "12x", "+5", " 5" and "" all fail. A number too large for 64 bits comes back as an error instead
// of wrapping round.
std::optional<std::int64_t> count(const std::string& text, std::int64_t most) {
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < 0 || v > most) return std::nullopt;
    return v;
}

// Reads the options in any order, then tests the combinations that involve more than one of them,
// and only then calls initDirectory. An option given twice keeps its last value; a second
// directory is refused.
int init(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
         const station::PasswordPrompt& prompt, files::KdfCost keyCost) {
    InitOptions options;
    options.keyCost = keyCost;
    bool haveDir = false, haveSchema = false;
    // args[0] is the command itself.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--demo") {
            options.demo = true;
            continue;
        }
        if (a == "--orders" || a == "--accounts" || a == "--labels" || a == "--seed") {
            if (i + 1 >= args.size()) return usage(err, a + " needs a number");
            // Account codes are stored in 16 bits, so 32767 is the highest one that a demo account
            // can get. A seed may be any 64-bit number that is not negative.
            const std::int64_t most = a == "--accounts" ? 32767 : a == "--seed" ? INT64_MAX : 100000000;
            // ++i consumes the value, so that the next round does not take it for the directory.
            // The test above has made sure that there is one.
            auto n = count(args[++i], most);
            if (!n) return usage(err, a + " takes a number from 0 to " + std::to_string(most));
            if (a == "--orders") options.sizes.orders = *n;
            else if (a == "--accounts") options.sizes.accounts = static_cast<int>(*n);
            else if (a == "--labels") options.sizes.labels = *n;
            else options.sizes.seed = static_cast<std::uint64_t>(*n);
            // A seed alone does not ask for the demo company, while a count does.
            if (a != "--seed") options.demo = true;
            continue;
        }
        if (a == "--postgresql" || a == "--schema") {
            if (i + 1 >= args.size())
                return usage(err, a + (a == "--schema" ? " needs a schema name" : " needs a connection"));
            const std::string& value = args[++i];
            if (a == "--schema") {
                // An empty answer means that the name is acceptable; otherwise the text is the
                // reason, which is put after the option's name.
                if (auto problem = station::schemaProblem(value); !problem.empty())
                    return usage(err, "--schema " + problem);
                options.storage.schema = value;
                haveSchema = true;
                continue;
            }
            if (auto problem = station::connectionProblem(value); !problem.empty())
                return usage(err, "--postgresql " + problem);
            // onServer reads this setting after the loop to learn whether --postgresql was given.
            options.storage.engine = files::Storage::Engine::Postgresql;
            options.storage.connection = value;
            continue;
        }
        // Catches unknown options as well as a second directory. A directory whose name starts
        // with a dash has to be written as ./-name.
        if (a.starts_with("-") || haveDir) return usage(err, "init: unexpected \"" + a + "\"");
        options.dir = a;
        haveDir = true;
    }
    const bool onServer = options.storage.engine == files::Storage::Engine::Postgresql;
    // Tested after the loop, because --schema may stand before --postgresql on the command line.
    if (haveSchema && !onServer) return usage(err, "--schema goes with --postgresql");
    // On a server the directory may be left out and is then the current one. For local files it
    // has to be named, so that a bare "init" does not fill whatever directory the user is in.
    if (!haveDir && onServer) options.dir = ".";
    else if (!haveDir) return usage(err, "init needs a directory");
    // Demo orders draw their shipper and consignee from 1 to the number of accounts, and with no
    // accounts that range is empty. The test looks at the final sizes, so it holds for counts left
    // at their defaults as well.
    if (options.demo && options.sizes.accounts == 0 && options.sizes.orders > 0)
        return usage(err, "orders need accounts: --accounts must be at least 1");
    return initDirectory(options, out, err, prompt);
}

// The status depends on summary.problems alone: references to missing records and weak keys are
// reported but still give 0.
int check(const fs::path& dir, std::ostream& out, std::ostream& err, const station::PasswordPrompt& prompt) {
    // Has to come before the installation is opened. When it fails, the check ends here and the
    // owner password has not been asked for.
    if (!finishEarlierRekey(dir, out, err)) return 1;
    std::string problem;
    auto inst = openInstallation(dir, problem, prompt);
    if (!inst) {
        err << "zoradmin: " << problem << "\n";
        return 1;
    }
    auto summary = checkFiles(*inst->env, out);
    // With no problems and 2 notes this prints "All files are sound, 2 kind(s) of reference to a
    // missing record".
    out << (summary.problems ? std::to_string(summary.problems) + " problem(s) found" : "All files are sound")
        << (summary.notes ? ", " + std::to_string(summary.notes) + " kind(s) of reference to a missing record" : "")
        << "\n";
    if (summary.weakKeys)
        out << summary.weakKeys << " file(s) with a key cheaper to guess than the standard: "
            << "zoradmin rekey writes every file anew at the standard cost\n";
    return summary.problems ? 1 : 0;
}

// Looks up the file name without its directory, so data/ORDERS.DAT finds ORDERS.DAT; callers get
// the directory from dirOf. The extension is required even if findFile would know the name without
// it. On nullptr the message is already written, and the caller just returns 2.
const data::DataFileEntry* dataFileArg(const std::string& arg, std::ostream& err) {
    const auto* entry = data::findFile(fs::path(arg).filename().string());
    if (!entry || !fs::path(arg).has_extension()) {
        err << "zoradmin: " << arg << " is not one of the data files (ACCOUNTS.DAT, AGTSLS.DAT, ...)\n";
        return nullptr;
    }
    return entry;
}

// A bare name has an empty parent path: ORDERS.DAT gives ".", data/ORDERS.DAT gives "data".
fs::path dirOf(const std::string& file) {
    fs::path dir = fs::path(file).parent_path();
    return dir.empty() ? fs::path(".") : dir;
}

// Damaged records do not stop the export. The sound ones are written and the CSV is kept, but the
// status is 1, so that a script does not take the file for complete.
int exportFile(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const station::PasswordPrompt& prompt) {
    const auto* entry = dataFileArg(args[1], err);
    if (!entry) return 2;
    std::string problem;
    auto inst = openInstallation(dirOf(args[1]), problem, prompt);
    if (!inst) {
        err << "zoradmin: " << problem << "\n";
        return 1;
    }
    ExportResult result;
    if (args.size() == 2) result = exportCsv(*inst->env, *entry->layout, out);
    else {
        // Written aside and renamed, so that a failed export leaves no half file.
        const fs::path target = args[2];
        fs::path partial = target;
        // Added to the whole name: OUT.csv becomes OUT.csv.partial in the same directory, so the
        // rename does not have to cross file systems.
        partial += ".partial";
        {
            // Lives in this inner block so that the file is closed before it is renamed or
            // removed.
            std::ofstream file;
            if (privateFile(partial)) file.open(partial, std::ios::binary | std::ios::trunc);
            if (file) result = exportCsv(*inst->env, *entry->layout, file);
            else result.error = partial.string() + ": cannot be written";
        }
        std::error_code ec;
        // An existing file of the target's name is replaced only here, after a complete export; a
        // failed one leaves it as it was.
        if (result.error.empty()) fs::rename(partial, target, ec);
        if (ec) result.error = target.string() + ": " + ec.message();
        // ec may be overwritten by now, as the rename's message has already been copied into
        // result.error.
        if (!result.error.empty()) fs::remove(partial, ec);
    }
    for (const std::int32_t pos : result.damaged)
        err << "zoradmin: " << entry->layout->fileName << ": record " << pos << " is damaged and was not exported\n";
    if (!result.damaged.empty())
        err << "zoradmin: " << result.damaged.size() << " damaged record(s) left out; zoradmin repair "
            << entry->layout->fileName << " moves them aside\n";
    if (!result.error.empty()) {
        err << "zoradmin: " << result.error << "\n";
        return 1;
    }
    return result.damaged.empty() ? 0 : 1;
}

// Also serves import-orders, which passes a bare ORDERS.DAT and so works in the current directory.
// Since a refused CSV adds no rows at all, it can be corrected and imported again as a whole.
int importFile(const std::string& dataFile, const std::string& csv, std::ostream& out, std::ostream& err,
               const station::PasswordPrompt& prompt) {
    const auto* entry = dataFileArg(dataFile, err);
    if (!entry) return 2;
    std::string problem;
    auto inst = openInstallation(dirOf(dataFile), problem, prompt);
    if (!inst) {
        err << "zoradmin: " << problem << "\n";
        return 1;
    }
    auto result = importCsv(*inst->env, *entry->layout, csv);
    // A problem with the row as a whole has an empty field, and then only the line is named.
    for (const auto& p : result.problems)
        err << csv << ", line " << p.line << (p.field.empty() ? "" : ", " + p.field) << ": " << p.reason << "\n";
    if (!result.error.empty()) err << "zoradmin: " << result.error << "\n";
    if (!result.ok()) {
        err << "zoradmin: nothing was imported into " << data::layoutName(*entry->layout) << "\n";
        return 1;
    }
    out << "Imported " << result.added << " record(s) into " << data::layoutName(*entry->layout) << "\n";
    return 0;
}

}  // namespace

// A known command with the wrong number of arguments matches none of the tests and reaches the
// last line, where it is reported in the same way as an unknown one.
int runAdmin(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const station::PasswordPrompt& prompt, files::KdfCost keyCost, std::istream& answers) {
    if (args.empty()) return usage(err, "a command is needed");
    const std::string& command = args[0];
    // Counts the arguments after the command. args is not empty here, so size() - 1 cannot wrap.
    const auto want = [&](std::size_t least, std::size_t most) {
        return args.size() - 1 >= least && args.size() - 1 <= most;
    };
    if (command == "--help" && args.size() == 1) {
        out << USAGE;
        return 0;
    }
    if (command == "--version" && args.size() == 1) {
        out << "zoradmin " << VERSION << "\n";
        return 0;
    }
    if (command == "init") return init(args, out, err, prompt, keyCost);
    if (command == "check" && want(1, 1)) return check(args[1], out, err, prompt);
    if (command == "rekey" && want(1, 1)) return rekeyDirectory(args[1], out, err, prompt, keyCost);
    if (command == "export" && want(1, 2)) return exportFile(args, out, err, prompt);
    if (command == "repair" && want(1, 1)) {
        const auto* entry = dataFileArg(args[1], err);
        // dataFileArg has already explained a null entry, which leaves only the status to return.
        return entry ? repairFile(*entry, dirOf(args[1]), out, err, answers, prompt) : 2;
    }
    if (command == "import" && want(2, 2)) return importFile(args[1], args[2], out, err, prompt);
    // args[3] is read only once four arguments are known to be there. Without --schema the name
    // comes from a default Storage, the same default that init starts from. The two places are
    // passed on in the order given, which is what tells the direction of the copy.
    if (command == "migrate" && (want(2, 2) || (want(4, 4) && args[3] == "--schema")))
        return migrateStorage(args[1], args[2], args.size() == 5 ? args[4] : files::Storage{}.schema, out, err, prompt);
    if (command == "import-orders" && want(1, 1)) return importFile("ORDERS.DAT", args[1], out, err, prompt);
    return usage(err, "\"" + command + "\" with " + std::to_string(args.size() - 1) + " argument(s) is not a command");
}

}  // namespace zor::admin
