#pragma once
// The report console on the screen: the progress line at the bottom row over whatever menu
// the report was started from, and the keys typed while the report prints.
#include "reports/report_console.hpp"
#include "services/screen/screen.hpp"

namespace zor::reports {

class ScreenReportConsole : public ReportConsole {
public:
    explicit ScreenReportConsole(screen::Screen& screen) : screen_(screen) {}
    ~ScreenReportConsole() override;
    ScreenReportConsole(const ScreenReportConsole&) = delete;
    ScreenReportConsole& operator=(const ScreenReportConsole&) = delete;

    std::optional<int> typedKey() override;
    void showProgress(std::string_view line) override;
    void endProgress() override;
    // Waits for a key, so the message is read before the menu comes back.
    void tellProblem(std::string_view text) override;
    void view(const print::ReportPages& pages, ReportSettings& g, const PrintOn& printOn) override;

    static constexpr int ROW = 25;
    static constexpr screen::Attr ATTR = 0x1F;

private:
    void showLine(std::string_view line);
    screen::Screen& screen_;
    bool open_ = false;
};

}  // namespace zor::reports
