#pragma once
// What a running report needs of the screen and keyboard: the keys typed while it prints,
// one line that tells what prints, how far it has got and how to stop it, and the screen
// that shows a report once it has run.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "reports/report_settings.hpp"
#include "services/print/report_pages.hpp"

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
    // The report of the run is shown (its destination says so) until the user closes it.
    // `printOn` prints the same pages on a report device ("LPT1"); false when they did not
    // all get there.
    using PrintOn = std::function<bool(const std::string& device)>;
    virtual void view(const print::ReportPages& pages, ReportSettings& g, const PrintOn& printOn) = 0;
};

}  // namespace zor::reports
