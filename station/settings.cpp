#include "station/settings.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include <toml++/toml.h>

namespace zor::station {
namespace {

// Raised while walking the parsed table; caught once in parseSettings.
struct BadSetting {
    std::size_t line;
    std::string reason;
};

std::size_t lineOf(const toml::node& node) { return node.source().begin.line; }

[[noreturn]] void refuse(const toml::node& node, std::string reason) {
    throw BadSetting{lineOf(node), std::move(reason)};
}

std::size_t characters(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string textValue(const toml::node& node, std::string_view name, std::size_t maxLength) {
    const auto* s = node.as_string();
    if (!s) refuse(node, std::string(name) + " must be a text in quotes");
    std::string value = s->get();
    if (characters(value) > maxLength)
        refuse(node, std::string(name) + " is longer than " + std::to_string(maxLength) + " characters");
    return value;
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool isPrinterName(const std::string& name) {
    const auto& ports = print::portNames();
    return name == print::kStandardPrinter || std::find(ports.begin(), ports.end(), name) != ports.end();
}

Company readCompany(const toml::node& node) {
    const auto* table = node.as_table();
    if (!table) refuse(node, "[company] must be a table");
    Company company;
    for (const auto& [key, value] : *table) {
        if (key == "name") company.name = textValue(value, "company name", 32);
        else if (key == "city") company.city = textValue(value, "company city", 25);
        else if (key == "state") company.state = textValue(value, "company state", 2);
        else refuse(value, "unknown company setting \"" + std::string(key.str()) + "\" (name, city or state)");
    }
    return company;
}

print::Destination readDestination(const std::string& printer, const toml::node& node) {
    const auto* table = node.as_table();
    if (!table || table->size() != 1)
        refuse(node, printer + " must be { file = \"...\" }, { device = \"...\" } or { command = [...] }");
    const auto first = table->begin();  // the entry refers into the iterator: keep it alive
    const auto& [kind, value] = *first;
    if (kind == "file" || kind == "device") {
        std::string path = textValue(value, printer + " " + std::string(kind.str()), 4096);
        if (path.empty()) refuse(value, printer + " " + std::string(kind.str()) + " must not be empty");
        return kind == "file" ? print::Destination::file(path) : print::Destination::device(path);
    }
    if (kind == "command") {
        const auto* argv = value.as_array();
        if (!argv || argv->empty())
            refuse(value, printer + " command must be a list of texts, the program first");
        std::vector<std::string> words;
        for (const auto& word : *argv) words.push_back(textValue(word, printer + " command word", 4096));
        if (words.front().empty()) refuse(value, printer + " command must name a program");
        return print::Destination::run(std::move(words));
    }
    refuse(value, "unknown destination \"" + std::string(kind.str()) + "\" for " + printer +
                      " (file, device or command)");
}

print::PrinterTable readPrinters(const toml::node& node) {
    const auto* table = node.as_table();
    if (!table) refuse(node, "[printers] must be a table");
    print::PrinterTable printers;
    for (const auto& [key, value] : *table) {
        std::string name = upper(key.str());
        if (!isPrinterName(name))
            refuse(value, "unknown printer \"" + std::string(key.str()) + "\" (PRN, LPT1 to LPT3, COM1 or COM2)");
        if (printers.count(name)) refuse(value, "printer " + name + " is set twice");
        printers.emplace(name, readDestination(name, value));
    }
    return printers;
}

Settings readSettings(const toml::table& root, const std::filesystem::path& dataDir) {
    Settings settings;
    for (const auto& [key, value] : root) {
        if (key == "company") settings.company = readCompany(value);
        else if (key == "printers") settings.printers = readPrinters(value);
        else if (key == "owner_password_file") {
            std::string path = textValue(value, "owner_password_file", 4096);
            if (path.empty()) refuse(value, "owner_password_file must not be empty");
            settings.ownerPasswordFile = std::filesystem::absolute(dataDir / path).lexically_normal();
        } else {
            refuse(value, "unknown setting \"" + std::string(key.str()) +
                              "\" (owner_password_file, [company] or [printers])");
        }
    }
    return settings;
}

std::string located(const std::filesystem::path& file, std::size_t line, const std::string& reason) {
    return "Settings file " + file.string() + ", line " + std::to_string(line) + ": " + reason;
}

}  // namespace

SettingsResult parseSettings(std::string_view text, const std::filesystem::path& sourceName,
                             const std::filesystem::path& dataDir) {
    SettingsResult result;
    try {
        toml::table root = toml::parse(text, sourceName.string());
        result.settings = readSettings(root, dataDir);
    } catch (const toml::parse_error& e) {
        result.error = located(sourceName, e.source().begin.line, std::string(e.description()));
    } catch (const BadSetting& bad) {
        result.error = located(sourceName, bad.line, bad.reason);
    }
    return result;
}

SettingsResult loadSettings(const std::filesystem::path& dataDir) {
    const auto file = dataDir / kSettingsFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    std::ifstream in(file, std::ios::binary);
    if (!in) return {{}, "Settings file " + file.string() + ": cannot be read"};
    std::ostringstream text;
    text << in.rdbuf();
    return parseSettings(text.str(), file, dataDir);
}

}  // namespace zor::station
