#include "services/print/printer.hpp"

#include <optional>
#include <utility>

namespace zor::print {

// What a report writes to: its own file or device, or the running print job, which goes on
// after the report closes; and the copy kept for the screen when its destination is shown
// there. Whatever goes wrong is kept for the end of the run.
class JobOutput : public Output {
public:
    enum class To { Own, Job, ScreenOnly };
    // A file of its own (keptAs) stays open when it closes, for a report that goes on in it.
    JobOutput(Printer& printer, To to, bool shown, std::unique_ptr<Output> own = nullptr,
              const Destination* keptAs = nullptr)
        : printer_(printer), own_(std::move(own)), toJob_(to == To::Job), shown_(shown) {
        if (keptAs) keptAs_ = *keptAs;
    }
    ~JobOutput() override { close(); }
    JobOutput(const JobOutput&) = delete;
    JobOutput& operator=(const JobOutput&) = delete;

    void write(std::string_view bytes) override {
        if (own_) own_->write(bytes);
        else if (toJob_ && printer_.job_) printer_.job_->write(bytes);
        if (shown_ && printer_.view_) printer_.view_->write(bytes);
    }
    void giveUp(Wait why) override {
        if (own_) own_->giveUp(why);
        else if (toJob_ && printer_.job_) printer_.job_->giveUp(why);
    }
    std::string close() override {
        if (!own_) return {};
        std::string error = keptAs_ ? own_->deliver() : own_->close();
        if (keptAs_) printer_.keep(std::move(own_), *keptAs_);
        own_.reset();
        printer_.note(error);
        return error;
    }

private:
    Printer& printer_;
    std::unique_ptr<Output> own_;
    bool toJob_;
    bool shown_;
    std::optional<Destination> keptAs_;
};

Printer::Printer(PrinterTable table, std::filesystem::path dataDir)
    : table_(std::move(table)), dataDir_(std::move(dataDir)) {}

Printer::~Printer() {
    closeKept();
    finishJob();
}

std::vector<Destination> Printer::candidates(const DeviceName& device) const {
    std::vector<Destination> list;
    auto add = [&](const Destination& d) {
        for (const auto& have : list)
            if (have == d) return;
        list.push_back(d);
    };
    if (device.isPort()) {
        if (auto it = table_.find(device.name); it != table_.end()) add(it->second);
    }
    if (auto it = table_.find(STANDARD_PRINTER); it != table_.end()) add(it->second);
    add(defaultStandardPrinter());
    return list;
}

std::unique_ptr<Output> Printer::openDestination(const Destination& d, bool append, std::string& error) const {
    std::unique_ptr<Output> out = openKind(d, append, error);
    if (out && d.encoding == Encoding::Utf8 && d.kind != Destination::Kind::Pdf) return inUtf8(std::move(out));
    return out;
}

std::unique_ptr<Output> Printer::openKind(const Destination& d, bool append, std::string& error) const {
    switch (d.kind) {
    case Destination::Kind::File: return openFile(dataDir_ / d.path, d.path, append, error);
    case Destination::Kind::Device: return openDevice(dataDir_ / d.path, d.path, append, patience_, error);
    case Destination::Kind::Command: {
        std::vector<std::string> argv;
        for (const auto& word : d.command) argv.push_back(run_.expand(word));
        return startCommand(argv, patience_, error);
    }
    case Destination::Kind::Pdf: {
        const std::string name = run_.expand(d.path);
        return openPdf(dataDir_ / name, name, run_, error);
    }
    case Destination::Kind::View: break;  // nothing to open: open() keeps its copy alone
    }
    error = "unknown kind of destination";
    return nullptr;
}

std::string Printer::keepForScreen(const Destination& d, bool append) {
    if (append && view_ && viewDestination_ == d) return {};
    std::string error;
    view_ = ReportPages::create(run_, error);
    viewDestination_ = d;
    return error;
}

std::unique_ptr<Output> Printer::open(std::string_view deviceName) {
    using To = JobOutput::To;
    DeviceName device = parseDeviceName(deviceName);
    std::vector<Destination> tries = candidates(device);
    // A report appended to the running job of its device stays in that job.
    if (job_ && device.append && tries.front() == jobDestination_)
        return std::make_unique<JobOutput>(*this, To::Job, jobDestination_.view && view_);
    finishJob();
    // A file kept open goes on for a report opened with "+" on it; any other open closes it
    // (it holds nothing undelivered, so it may close after the other has opened).
    std::unique_ptr<Output> kept = std::move(kept_);

    std::string reason;
    for (const auto& d : tries) {
        std::string error;
        if (d.kind == Destination::Kind::View) {
            error = keepForScreen(d, device.append);
            if (error.empty()) return std::make_unique<JobOutput>(*this, To::ScreenOnly, true);
            reason = error;
            continue;
        }
        const bool goOn = kept && device.append && d == keptDestination_;
        auto out = goOn ? std::move(kept) : openDestination(d, device.append, error);
        if (!out) {
            reason = error;  // the standard printer's, which is tried last
            continue;
        }
        // A copy for the screen that cannot be made leaves the printing as it is.
        bool shown = false;
        if (d.view) {
            const std::string why = keepForScreen(d, device.append);
            shown = why.empty();
            note(why);
        }
        if (kept) note(kept->close());
        const bool job = d.kind == Destination::Kind::Command || d.kind == Destination::Kind::Pdf;
        if (!job) {
            const bool keep = d.kind == Destination::Kind::File;
            return std::make_unique<JobOutput>(*this, To::Own, shown, std::move(out), keep ? &d : nullptr);
        }
        job_ = std::move(out);
        jobDestination_ = d;
        return std::make_unique<JobOutput>(*this, To::Job, shown);
    }
    if (kept) note(kept->close());
    throw PrintError("NOT PRINTED: " + reason);
}

void Printer::keep(std::unique_ptr<Output> out, const Destination& d) {
    closeKept();
    kept_ = std::move(out);
    keptDestination_ = d;
}

void Printer::closeKept() {
    if (!kept_) return;
    std::string error = kept_->close();
    kept_.reset();
    note(error);
}

void Printer::finishJob() {
    if (!job_) return;
    std::string error = job_->close();
    job_.reset();
    note(error);
}

void Printer::note(const std::string& error) {
    // The carriage return that starts a run and the report go to the same place: a disk
    // that is full for one is full for the other, and that is said once.
    if (error.empty() || problems_ == error || problems_.ends_with("; " + error)) return;
    problems_ += (problems_.empty() ? "" : "; ") + error;
}

void Printer::stopRun() {
    if (job_) job_->giveUp(Wait::Stop);
}

std::string Printer::endRun() {
    closeKept();
    finishJob();
    shown_.reset();
    if (view_) {
        const std::string error = view_->close();
        if (error.empty()) shown_ = std::move(view_);
        note(error);
        view_.reset();
    }
    return std::exchange(problems_, {});
}

std::unique_ptr<ReportPages> Printer::takeShown() { return std::move(shown_); }

}  // namespace zor::print
