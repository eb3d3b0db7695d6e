#pragma once
// What a running report needs of the screen and keyboard: the keys typed while it prints,
// and one line that tells what prints, how far it has got and how to stop it.
#include <optional>
#include <string_view>

namespace zor::reports {

class ReportConsole {
public:
    virtual ~ReportConsole() = default;
    // A key that has been typed and not read yet, read now; none when no key waits.
    virtual std::optional<int> typedKey() = 0;
    // Shows (or replaces) the progress line.
    virtual void showProgress(std::string_view line) = 0;
    // The report is over: the progress line goes.
    virtual void endProgress() = 0;
    // The report did not reach its printer (a print command failed); the user must know.
    virtual void tellProblem(std::string_view text) = 0;
};

}  // namespace zor::reports
