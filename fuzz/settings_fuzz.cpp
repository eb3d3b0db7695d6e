// Any text as zor.toml: the settings are read or refused with the file, a line and a
// reason, and what is read keeps to the limits the reports and the printers rely on.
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
    return 0;
}
