/*
 * Repairs one data file after asking the user. The file is opened, with its keys rebuilt first if
 * the open demands it, and read through once to find the damaged records. Their positions are
 * shown and a yes is needed before repair moves them. With no damage there is no question, but
 * repair still runs and the keys are rebuilt.
 */
#include "admin/repair_file.hpp"

#include <string>
#include <vector>

#include "admin/installation.hpp"
#include "services/files/data_file.hpp"

namespace zor::admin {
namespace {

// Positions of the damaged records, or "" and the reason the file cannot be read through.
std::vector<std::int32_t> damagedRecords(files::DataFile& file, std::string& problem) {
    // A damaged record does not end the scan: its position is noted and reading goes on. Any other
    // error sets problem and returns the positions found so far, so the caller must test problem
    // before using the list.
    std::vector<std::int32_t> damaged;
    file.set(files::RECORD_ORDER);
    for (;;) {
        file.next();
        if (file.error() == files::RECORD_NOT_FOUND) break;
        if (file.error() == files::DAMAGED_RECORD) {
            damaged.push_back(file.pointer());
            continue;
        }
        if (file.error()) {
            problem = file.errorText();
            break;
        }
    }
    return damaged;
}

std::string listed(const std::vector<std::int32_t>& positions) {
    std::string text;
    // Shows at most 20 positions: 3 and 17 give "3, 17", while 21 positions give the first 20 and
    // then ", ...".
    for (std::size_t i = 0; i < positions.size() && i < 20; ++i) text += (i ? ", " : "") + std::to_string(positions[i]);
    if (positions.size() > 20) text += ", ...";
    return text;
}

// Only y or yes in either case counts as agreement. An empty line, the end of the input or an
// answer with a space around it is a no.
bool agreed(std::istream& answers) {
    std::string line;
    if (!std::getline(answers, line)) return false;
    for (char& c : line) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return line == "y" || line == "yes";
}

}  // namespace

int repairFile(const data::DataFileEntry& entry, const std::filesystem::path& dir, std::ostream& out, std::ostream& err,
               std::istream& answers, const station::PasswordPrompt& prompt) {
    const files::FileLayout& layout = *entry.layout;
    std::string problem;
    auto inst = openInstallation(dir, problem, prompt);
    if (!inst) {
        err << "zoradmin: " << problem << "\n";
        return 1;
    }
    std::vector<unsigned char> image(layout.recordLength);
    files::DataFile file(*inst->env, layout, image.data());
    file.open();
    if (file.error() == files::KEYS_MUST_BE_REBUILT) {
        file.rebuildKeys();
        // The file is opened again only after a good rebuild; a failed one leaves its error for
        // the test below.
        if (file.error() == files::OK) file.open();
    }
    if (file.error()) {
        err << "zoradmin: " << layout.fileName << ": " << file.errorText() << "\n";
        return 1;
    }
    const auto damaged = damagedRecords(file, problem);
    if (!problem.empty()) {
        err << "zoradmin: " << layout.fileName << ": " << problem << "\n";
        return 1;
    }
    if (!damaged.empty()) {
        out << layout.fileName << ": " << damaged.size() << " damaged record(s), at position(s) " << listed(damaged)
            << ".\nMove them to the quarantine table of " << layout.fileName
            << " (kept there as they are) and rebuild its keys? [y/N] " << std::flush;
        if (!agreed(answers)) {
            out << "\nNothing was changed.\n";
            return 1;
        }
    }
    // The count is used only after both error tests have passed.
    const std::int64_t moved = file.repair();
    // Handled apart from other errors because the user can cure it by closing the programs that
    // hold the file.
    if (file.error() == files::EXCLUSIVE_ACCESS) {
        err << "zoradmin: " << layout.fileName << ": " << file.errorText()
            << ": end ZORFILES and ZORRPT on every station first. Nothing was changed.\n";
        return 1;
    }
    if (file.error()) {
        err << "zoradmin: " << layout.fileName << ": " << file.errorText() << "\nNothing was changed.\n";
        return 1;
    }
    out << layout.fileName << ": " << moved << " damaged record(s) moved to the quarantine table, keys rebuilt, "
        << file.records() << " record(s) remain\n";
    return 0;
}

}  // namespace zor::admin
