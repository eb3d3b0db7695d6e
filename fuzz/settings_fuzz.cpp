// Any text as zor.toml: the settings are read or refused with the file, a line and a
// reason, and what is read keeps to the limits the reports and the printers rely on: the
// company texts fit their report fields, and every path and command word is one the system
// can hand on as it stands (not empty, no NUL that would cut it short).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "station/settings.hpp"

namespace {

[[noreturn]] void fault(const char* what, std::string_view text) {
    std::fprintf(stderr, "fault: %s\n", what);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::abort();
}

bool handedOn(const std::string& path) { return !path.empty() && path.find('\0') == std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto result = zor::station::parseSettings(text, "/srv/zor/zor.toml", "/srv/zor");
    if (!result.ok()) {
        if (result.error.find("zor.toml") == std::string::npos) fault("a refusal that does not name the file", text);
        return 0;
    }
    const auto& s = result.settings;
    if (s.ownerPasswordFile && !s.ownerPasswordFile->is_absolute()) fault("a password file not made absolute", text);
    if (s.ownerPasswordFile && !handedOn(s.ownerPasswordFile->string())) fault("a password file cut short", text);
    if (s.company.name.size() > 32 || s.company.city.size() > 25 || s.company.state.size() > 2)
        fault("a company text longer than its field", text);
    for (const auto& [port, destination] : s.printers) {
        if (destination.kind == zor::print::Destination::Kind::Command) {
            if (destination.command.empty() || destination.command.front().empty())
                fault("a command without a program", text);
            for (const auto& word : destination.command)
                if (word.find('\0') != std::string::npos) fault("a command word cut short", text);
        } else if (!handedOn(destination.path)) {
            fault("a printer path empty or cut short", text);
        }
    }
    return 0;
}
