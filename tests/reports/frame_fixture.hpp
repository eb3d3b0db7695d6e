#pragma once
// Headless pieces for running the report frame: records from a list, a console whose
// keyboard types a script of keys, and a printer whose LPT1 is a file.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "reports/record_source.hpp"
#include "reports/report_console.hpp"
#include "reports/report_frame.hpp"
#include "support/temp_dir.hpp"

namespace zor::testing {

struct Customer {
    int agent = 0;
    int code = 0;
    std::string name;
    Decimal balance;
};

// The records of a list in their order; the buffer is the record read last.
class ListSource : public reports::RecordSource {
public:
    explicit ListSource(std::vector<Customer> records) : records_(std::move(records)) {}
    Customer buffer;

    void clearToLowest() override { buffer = Customer{-32767, -32767, "", Decimal()}; }
    void start() override { next_ = 0; }
    bool atEnd() override { return next_ >= records_.size(); }
    bool readNext() override {
        if (atEnd()) return false;
        buffer = records_[next_++];
        return true;
    }

private:
    std::vector<Customer> records_;
    std::size_t next_ = 0;
};

// Keys are typed before given looks at the keyboard: keysAt[n] wait at the n-th look (from 1).
// A look is every read of the keys until none waits.
class ScriptedConsole : public reports::ReportConsole {
public:
    std::map<int, std::vector<int>> keysAt;
    std::vector<std::string> progress;
    std::vector<std::string> problems;
    int looks = 0;
    bool ended = false;

    void script(std::map<int, std::vector<int>> keys) {
        keysAt = std::move(keys);
        looks = 0;
        waiting_.clear();
        newLook_ = true;
    }

    std::optional<int> typedKey() override {
        if (newLook_) {
            ++looks;
            if (auto it = keysAt.find(looks); it != keysAt.end()) waiting_.assign(it->second.begin(), it->second.end());
            newLook_ = false;
        }
        if (waiting_.empty()) {
            newLook_ = true;
            return std::nullopt;
        }
        int key = waiting_.front();
        waiting_.pop_front();
        return key;
    }
    void showProgress(std::string_view line) override { progress.emplace_back(line); }
    void endProgress() override { ended = true; }
    void tellProblem(std::string_view text) override { problems.emplace_back(text); }
    // The reports shown, each as the whole of its bytes and its page count.
    struct Shown {
        std::string text;
        long pages = 0;
    };
    std::vector<Shown> shown;
    void view(const print::ReportPages& pages, reports::ReportSettings&, const PrintOn&) override {
        shown.push_back({pages.bytes(0, static_cast<std::size_t>(pages.size())), pages.pages()});
    }

private:
    std::deque<int> waiting_;
    bool newLook_ = true;
};

struct FrameBench {
    TempDir dir;
    reports::ReportSettings settings;
    print::Printer printer{{{"LPT1", print::Destination::file("lpt1.txt")}}, dir.path()};
    ScriptedConsole console;
    reports::ReportEnv env{settings, printer, console, reports::ReportPace::everyBand()};

    FrameBench() {
        settings.device = "LPT1";
        settings.company = "MIDWEST FREIGHT LINES";
        settings.city = "DES MOINES";
        settings.state = "IA";
    }
    std::string output() const { return readFile(dir / "lpt1.txt"); }
};

// The text split at its line feeds: element 0 is line 1.
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines{""};
    for (char c : text) {
        if (c == '\n') lines.emplace_back();
        else lines.back() += c;
    }
    return lines;
}

}  // namespace zor::testing
