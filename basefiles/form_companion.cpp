// The companion record of a form page: read with the page's record, compared with its base
// copy at the save, and written with the page's record in one commit, so that no station
// ever sees one of the two saved without the other.
#include <cstring>

#include "basefiles/form_run.hpp"
#include "station/file_stop.hpp"

namespace zor::basefiles {
namespace {

RecordImage imageOf(files::DataFile& f) {
    const unsigned char* b = f.buffer();
    return {b, b + f.layout().recordLength};
}

void setImage(files::DataFile& f, const RecordImage& image) { std::memcpy(f.buffer(), image.data(), image.size()); }

// The companion of the page's record from disk into its buffer (cleared and linked when
// there is none); false after an unexpected error, shown in the stop window.
bool readFromDisk(PageRun& r) {
    const CompanionRecord& c = *r.page.companion;
    c.file->clear();
    c.link(r.st);
    c.file->get(0);
    if (c.file->error() == files::OK) {
        r.companionFound = true;
        return true;
    }
    r.companionFound = false;
    c.file->clear();
    c.link(r.st);
    if (c.file->error() == files::RECORD_NOT_FOUND || c.file->error() == files::OK) return true;
    station::stopFor(r.scr, *c.file);
    return false;
}

WriteResult outcome(files::DataFile& f) { return {f.error(), f.errorText()}; }

}  // namespace

void openCompanion(PageRun& r, station::Request request) {
    if (!r.page.companion) return;
    files::DataFile& f = *r.page.companion->file;
    if (request == station::Request::Change || request == station::Request::Delete) {
        readFromDisk(r);
    } else {
        r.page.companion->link(r.st);
        r.companionFound = false;
    }
    r.companionBase = imageOf(f);
}

bool companionUnchanged(PageRun& r) {
    if (!r.page.companion) return true;
    files::DataFile& f = *r.page.companion->file;
    const RecordImage user = imageOf(f);
    const bool wasFound = r.companionFound;
    if (!readFromDisk(r)) {
        setImage(f, user);
        r.companionFound = wasFound;
        return true;  // the write that follows meets the same error and reports it
    }
    if (r.companionFound != wasFound || (wasFound && imageOf(f) != r.companionBase)) {
        r.companionBase = imageOf(f);
        return false;
    }
    setImage(f, user);
    return true;
}

void locateCompanion(PageRun& r) {
    if (!r.page.companion) return;
    files::DataFile& f = *r.page.companion->file;
    const RecordImage user = imageOf(f);
    if (readFromDisk(r)) setImage(f, user);
}

void rereadCompanion(PageRun& r) {
    if (!r.page.companion) return;
    readFromDisk(r);
    r.companionBase = imageOf(*r.page.companion->file);
}

WriteResult writeWithCompanion(PageRun& r) {
    files::DataFile& host = r.file;
    auto perform = [&](files::DataFile& f, PageMode mode) {
        switch (mode) {
        case PageMode::Add: f.add(); break;
        case PageMode::Rewrite: f.put(); break;
        case PageMode::Delete: f.del(); break;
        }
    };
    if (!r.page.companion) {
        perform(host, r.mode);
        return outcome(host);
    }
    files::DataFile& c = *r.page.companion->file;
    host.beginUnit();
    if (host.error()) return outcome(host);
    perform(host, r.mode);
    if (host.error()) {
        const WriteResult failed = outcome(host);
        host.abandonUnit();
        return failed;
    }
    if (r.mode == PageMode::Delete) {
        if (r.companionFound) c.del();
    } else {
        r.page.companion->link(r.st);
        perform(c, r.companionFound ? PageMode::Rewrite : PageMode::Add);
    }
    if (c.error()) {
        const WriteResult failed = outcome(c);
        host.abandonUnit();
        return failed;
    }
    host.commitUnit();
    if (host.error()) return outcome(host);
    r.companionFound = r.mode != PageMode::Delete;
    r.companionBase = imageOf(c);
    return {};
}

}  // namespace zor::basefiles
