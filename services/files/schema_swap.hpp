#pragma once
// Every file of an installation on a PostgreSQL server replaced at once, as a change of the
// owner password does. The new files are written into a work schema beside the
// installation's; one transaction then drops the installation's schema and gives the work
// schema its name. A stop before that commit leaves the old files whole (and the work schema,
// which the next replacement or check removes); after it, the new ones.
//
// One replacement of an installation at a time: a SchemaSwap holds the server's advisory
// lock of the installation's replacements for as long as it lives.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/files/layout.hpp"
#include "services/files/storage.hpp"

namespace zor::files {

namespace pg {
class Connection;
}

class SchemaSwap {
public:
    // files: every data file of the installation (their companions come with them).
    SchemaSwap(const Storage& installation, std::vector<const FileLayout*> files);
    ~SchemaSwap();
    SchemaSwap(const SchemaSwap&) = delete;
    SchemaSwap& operator=(const SchemaSwap&) = delete;

    // Connects and takes the lock: OK; EXCLUSIVE_ACCESS while another replacement of the
    // installation runs; STORAGE_ERROR with the server's words in text.
    int lock(std::string& text);
    // A work schema of this installation is there (an earlier replacement stopped before its
    // swap). After lock().
    bool workLeft(std::string& text, int& code);
    int removeWork(std::string& text);

    // Refuses with EXCLUSIVE_ACCESS while a station has one of the files open; makes the
    // empty work schema (FILE_EXISTS: a schema of its name that is not this installation's work).
    int start(std::string& text);
    // Where the new files are written.
    const Storage& work() const { return work_; }
    // What a file holds now, before it is copied: the swap refuses to replace it if it changed.
    int noteBeforeCopy(const FileLayout& file, std::string& text);
    // The one transaction: with every table of the installation locked (a station that opens
    // a file meanwhile waits, then finds the new files), refused with EXCLUSIVE_ACCESS if a
    // station has a file open or a file changed since it was noted.
    int swap(std::string& text);
    // Whether a swap whose commit failed may have committed: the connection went during it.
    bool outcomeUnknown() const { return outcomeUnknown_; }

private:
    int fail(std::string& text);
    int fingerprint(const std::string& schema, const FileLayout& file, std::string& out, std::string& text);
    int othersConnected(std::string& text);

    Storage installation_, work_;
    std::vector<const FileLayout*> files_;
    std::unique_ptr<pg::Connection> conn_;
    std::map<std::string, std::string> noted_;  // fingerprint by file name
    bool outcomeUnknown_ = false;
};

}  // namespace zor::files
