/*
 * Copies one data file and its companions from one environment to another, record by record. The
 * old file is opened and shown to the caller's check first; only then is the new one created and
 * opened, and the companions follow once the main records are across. Source and target share one
 * record buffer, so what a read leaves there is what the next add writes. The first failure ends
 * the copy.
 */
#include "admin/rekey_copy.hpp"

#include <vector>

#include "admin/bulk_add.hpp"
#include "data/all_files.hpp"

namespace zor::admin {
namespace {

// Copies every record of one layout in record order; both files are open.
std::string copyRecords(files::DataFile& from, files::DataFile& to) {
    const std::string name = data::layoutName(from.layout());
    BulkAdd bulk(to);
    from.set(files::RECORD_ORDER);
    for (;;) {
        from.next();
        // Reading past the last record gives RECORD_NOT_FOUND, which is the normal end here and
        // not a failure.
        if (from.error() == files::RECORD_NOT_FOUND) break;
        if (from.error()) return name + ": " + from.errorText();
        if (!bulk.add()) return name + ": " + to.errorText();
    }
    if (!bulk.commit()) return name + ": " + to.errorText();
    // The counts are compared after the commit, so a shortfall fails the copy even when no read or
    // add reported an error.
    if (to.records() != from.records()) return name + ": the copy lost records";
    return "";
}

}  // namespace

std::string copyFileAnew(files::FileEnv& oldEnv, files::FileEnv& newEnv, const files::FileLayout& layout,
                         const BeforeCopy& beforeCopy) {
    std::vector<unsigned char> image(layout.recordLength);
    files::DataFile from(oldEnv, layout, image.data());
    from.open();
    if (from.error()) return std::string(layout.fileName) + ": " + from.errorText();
    if (auto problem = beforeCopy(from); !problem.empty()) return problem;

    std::string text;
    if (files::DataFile::create(newEnv, layout, &text) != files::OK) return std::string(layout.fileName) + ": " + text;
    files::DataFile to(newEnv, layout, image.data());
    to.open();
    if (to.error()) return std::string(layout.fileName) + ": " + to.errorText();
    if (auto problem = copyRecords(from, to); !problem.empty()) return problem;
    for (const files::FileLayout* companion : layout.companions) {
        std::vector<unsigned char> companionImage(companion->recordLength);
        // Companions are built on the open main files instead of the environments, again with one
        // buffer for both sides.
        files::DataFile fromCompanion(from, *companion, companionImage.data());
        files::DataFile toCompanion(to, *companion, companionImage.data());
        for (files::DataFile* f : {&fromCompanion, &toCompanion}) {
            f->open();
            if (f->error()) return data::layoutName(*companion) + ": " + f->errorText();
        }
        if (auto problem = copyRecords(fromCompanion, toCompanion); !problem.empty()) return problem;
    }
    return "";
}

}  // namespace zor::admin
