/*
 * Reads through the data files and writes what is wrong with them to a stream, counting faults,
 * dangling references and weak keys. Checker holds the state of one run: stale keys are rebuilt
 * first, then a quiet pass gathers the values that references may name, and a second pass checks
 * keys, fields and references. Both passes go through readAll, which sets pos_ before each
 * callback so that messages can name the record. References that lead nowhere are gathered in
 * missing_ and printed after the last file.
 */
#include "admin/file_check.hpp"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "admin/admin_file.hpp"
#include "admin/field_check.hpp"
#include "admin/field_text.hpp"
#include "data/all_files.hpp"
#include "services/values/cp437.hpp"

namespace zor::admin {
namespace {

// A field that names a record of another file by that file's code (or text).
struct Reference {
    // The value of field in fromFile should occur as toField in some record of toFile. File names
    // are matched against data::layoutName and field names against the layouts, so all four must
    // be spelled exactly as there.
    std::string_view fromFile, field, toFile, toField;
};

// A file can stand on both sides: ORDERS.DAT names ACCOUNTS.DAT and is itself named by the PRONUM
// of ORDERS.ORX. Rows may come in any order because the targets are gathered before a reference is
// followed. A new row needs a field that exists in the layout of fromFile, since followReferences
// uses the lookup directly.
constexpr Reference REFERENCES[] = {
    {"ACCOUNTS.DAT", "AGTCODE", "AGTSLS.DAT", "AGTCODE"},   {"ACCOUNTS.DAT", "TRAILERREQD", "TRLRTYPE.DAT", "TRLRTYPE"},
    {"BRKCAR.DAT", "TRLRSPEC", "TRLRTYPE.DAT", "TRLRTYPE"}, {"DRVRCONT.DAT", "TRLRSPEC", "TRLRTYPE.DAT", "TRLRTYPE"},
    {"TLCAR.DAT", "TRLRSPEC", "TRLRTYPE.DAT", "TRLRTYPE"},  {"TLDRV.DAT", "TRLRSPEC", "TRLRTYPE.DAT", "TRLRTYPE"},
    {"ACCOUNTS.DAT", "PRODUCT", "LABELS.DAT", "LABEL"},     {"RATES.DAT", "COMMODITY", "LABELS.DAT", "LABEL"},
    {"RATES.DAT", "SHIPACCT", "ACCOUNTS.DAT", "ACCTCODE"},  {"RATES.DAT", "CONSACCT", "ACCOUNTS.DAT", "ACCTCODE"},
    {"TLDRV.DAT", "TLCCODE", "TLCAR.DAT", "TLCCODE"},       {"ORDERS.DAT", "SHIPACCT", "ACCOUNTS.DAT", "ACCTCODE"},
    {"ORDERS.DAT", "CONSACCT", "ACCOUNTS.DAT", "ACCTCODE"}, {"ORDERS.DAT", "BILLACCT", "ACCOUNTS.DAT", "ACCTCODE"},
    {"ORDERS.DAT", "DRVCODE", "DRVRCONT.DAT", "DRVCODE"},   {"ORDERS.DAT", "TLCCODE", "TLCAR.DAT", "TLCCODE"},
    {"ORDERS.DAT", "BRKCODE", "BRKCAR.DAT", "BRKCODE"},     {"ORDERS.DAT", "AGTCODE", "AGTSLS.DAT", "AGTCODE"},
    {"ORDERS.ORX", "PRONUM", "ORDERS.DAT", "PRONUM"},       {"ORDERS.ORX", "COMMODITY", "LABELS.DAT", "LABEL"},
    {"ORDERS.ORX", "TRLRTYPE", "TRLRTYPE.DAT", "TRLRTYPE"},
};

const files::FieldDesc* fieldNamed(const files::FileLayout& layout, std::string_view name) {
    for (const auto& f : layout.fields)
        if (f.name == name) return &f;
    return nullptr;
}

// A value as references compare it: codes by number, texts upper-cased without trailing blanks.
std::string referenceValue(const files::FieldDesc& f, const unsigned char* record) {
    // Target values and the values that name them both pass through here, so "Van" and "VAN" are
    // the same entry in targets_.
    std::string text = fieldToText(f, record);
    for (auto& c : text) c = cp437::upper(c);
    return text;
}

// A blank text or a code of 0 names nothing, so it is not looked up and does not count as missing.
bool emptyValue(const std::string& v) { return v.empty() || v == "0"; }

class Checker {
public:
    Checker(files::FileEnv& env, std::ostream& out) : env_(env), out_(out) {}

    CheckSummary run() {
        for (const auto& entry : data::ALL_FILES) rebuildStaleKeys(*entry.layout);
        // Targets first, so that references can be followed as each file is read.
        const auto layouts = data::allLayouts();
        for (const auto* layout : layouts) collectTargets(*layout);
        for (const auto* layout : layouts) checkFile(*layout);
        for (const auto& [what, missing] : missing_) {
            // One note per kind of reference, not per record: 40 orders with an unknown BILLACCT
            // add 1 to notes and print one line with the count 40.
            ++summary_.notes;
            out_ << what << ": " << missing.count << " record(s) name one that is not there, e.g. " << missing.examples
                 << "\n";
        }
        return summary_;
    }

private:
    struct Missing {
        std::int64_t count = 0;
        std::string examples;
    };

    void problem(const files::FileLayout& layout, const std::string& text) {
        ++summary_.problems;
        out_ << data::layoutName(layout) << ": " << text << "\n";
    }

    // Keys that a file cannot be opened with (made before this system upper-cased accented
    // letters, or an index gone) are rebuilt first, as the programs rebuild them on opening.
    void rebuildStaleKeys(const files::FileLayout& layout) {
        bool stale = false;
        {
            // The inner block closes this file before the rebuild below works on it through a
            // DataFile of its own.
            AdminFile opened(env_, layout);
            opened.open();
            // Opening is what clears leftover holds, so the result of this first open is added up
            // here; later opens would find them already gone.
            noteSweep(layout, opened.file());
            // For a companion the error may sit on the host opened with it, and then the host's
            // error decides; otherwise the file's own does.
            const files::DataFile* failed = opened.host() && opened.host()->error() ? opened.host() : &opened.file();
            stale = failed->error() == files::KEYS_MUST_BE_REBUILT;
        }
        if (!stale) return;
        const files::FileLayout& owner = layout.host ? *layout.host : layout;
        std::vector<unsigned char> image(owner.recordLength);
        files::DataFile file(env_, owner, image.data());
        file.rebuildKeys();
        if (file.error()) problem(owner, "keys must be rebuilt and could not be: " + file.errorText());
        else out_ << data::layoutName(owner) << ": keys rebuilt\n";
    }

    bool isTarget(const files::FileLayout& layout, std::string_view field) const {
        for (const auto& r : REFERENCES)
            if (r.toFile == data::layoutName(layout) && r.toField == field) return true;
        return false;
    }

    void collectTargets(const files::FileLayout& layout) {
        bool any = false;
        for (const auto& r : REFERENCES) any = any || r.toFile == data::layoutName(layout);
        if (!any) return;
        // With checkKeys false readAll stays silent: checkFile reads the same file again and
        // reports its faults then, so nothing is counted twice.
        readAll(layout, false, [&](const unsigned char* image) {
            for (const auto& f : layout.fields)
                if (isTarget(layout, f.name))
                    targets_[data::layoutName(layout) + ":" + std::string(f.name)].insert(referenceValue(f, image));
        });
    }

    void checkFile(const files::FileLayout& layout) {
        std::int64_t count = 0, faulty = 0;
        // readAll counts damaged records in this member during the reporting pass, so it has to
        // start at zero for each file.
        damaged_ = 0;
        const bool opened = readAll(layout, true, [&](const unsigned char* image) {
            ++count;
            bool bad = false;
            for (const auto& f : layout.fields) {
                if (auto fault = fieldFault(f, image); !fault.empty()) {
                    // Counts fields, not records, and lists the first 20. With 23 faulty fields,
                    // 20 lines are followed by "3 more faulty field(s)", which is itself one
                    // problem, so the summary grows by 21.
                    if (++faulty <= 20)
                        problem(layout,
                                "record " + std::to_string(pos_) + ", field " + std::string(f.name) + ": " + fault);
                    bad = true;
                }
            }
            // A record with a faulty field is not followed, as a value that breaks its type could
            // otherwise be reported a second time as a missing reference.
            if (!bad) followReferences(layout, image);
        });
        if (faulty > 20) problem(layout, std::to_string(faulty - 20) + " more faulty field(s)");
        // Each damaged record was already counted in readAll, so these lines go straight to out_
        // and not through problem().
        if (damaged_ > LISTED_DAMAGED)
            out_ << data::layoutName(layout) << ": " << damaged_ - LISTED_DAMAGED << " more damaged record(s)\n";
        if (damaged_)
            out_ << data::layoutName(layout) << ": " << damaged_ << " damaged record(s): zoradmin repair "
                 << data::layoutName(layout) << " moves them aside\n";
        // readAll gives false only when the file could not be opened; a read that broke off still
        // prints the count reached so far.
        if (opened)
            out_ << data::layoutName(layout) << ": " << count << " record(s)" << (faulty || damaged_ ? "" : ", sound")
                 << "\n";
    }

    void followReferences(const files::FileLayout& layout, const unsigned char* image) {
        for (const auto& r : REFERENCES) {
            if (r.fromFile != data::layoutName(layout)) continue;
            const auto* f = fieldNamed(layout, r.field);
            std::string value = referenceValue(*f, image);
            if (emptyValue(value)) continue;
            // The key has the same form as in collectTargets, such as "LABELS.DAT:LABEL". If
            // nothing was gathered under it, this yields an empty set and the value counts as
            // missing.
            const auto& known = targets_[std::string(r.toFile) + ":" + std::string(r.toField)];
            if (known.count(value)) continue;
            auto& m = missing_[data::layoutName(layout) + " " + std::string(r.field) + " -> " + std::string(r.toFile)];
            // Counts each miss but quotes only the first three, repeats included: misses 12, 15,
            // 12, 20 give a count of 4 and the examples "12", "15", "12".
            if (++m.count <= 3) m.examples += (m.examples.empty() ? "" : ", ") + ("\"" + value + "\"");
        }
    }

    // A file written at less than the standard cost (as tests write them) opens, but its
    // password is that much cheaper to guess from a copy of it.
    void warnOfAWeakKey(const files::FileLayout& layout, files::KdfCost cost) {
        const files::KdfCost standard = files::KdfCost::standard();
        if (cost == standard) return;
        ++summary_.weakKeys;
        const auto describe = [](files::KdfCost c) {
            return std::to_string(c.ops) + " pass(es) over " + std::to_string(c.memBytes / 1024) + " KiB";
        };
        out_ << data::layoutName(layout) << ": warning: its key costs " << describe(cost) << ", less than the standard "
             << describe(standard) << "\n";
    }

    // Opens the file, checks its keys when asked, and passes every record in record order.
    template <class Each>
    bool readAll(const files::FileLayout& layout, bool checkKeys, Each each) {
        // checkKeys marks the reporting pass; without it, open errors, damaged records and read
        // errors are passed over in silence. The callback gets the one image buffer of this file,
        // so it must copy whatever it wants to keep beyond the current record.
        AdminFile opened(env_, layout);
        if (auto why = opened.open(); !why.empty()) {
            if (checkKeys) problem(layout, "cannot be opened: " + why);
            return false;
        }
        files::DataFile& file = opened.file();
        noteSweep(layout, file);
        if (checkKeys && !layout.host) warnOfAWeakKey(layout, file.keyCost());
        if (checkKeys) reportHolds(layout, file);
        if (checkKeys) {
            file.checkKeys();
            if (file.error()) problem(layout, "keys: " + file.errorText());
        }
        // Reading by record instead of by key keeps the pass independent of the keys, which may
        // just have failed their check.
        file.set(files::RECORD_ORDER);
        for (;;) {
            file.next();
            if (file.error() == files::RECORD_NOT_FOUND) break;
            if (file.error() == files::DAMAGED_RECORD) {
                // Every damaged record is a problem of its own; the first few are named.
                if (checkKeys) {
                    ++summary_.problems;
                    if (++damaged_ <= LISTED_DAMAGED)
                        out_ << data::layoutName(layout) << ": record " << file.pointer() << " is damaged\n";
                }
                continue;
            }
            if (file.error()) {
                if (checkKeys)
                    problem(layout, "reading after record " + std::to_string(pos_) + ": " + file.errorText());
                break;
            }
            pos_ = file.pointer();
            each(opened.image());
        }
        return true;
    }

    void noteSweep(const files::FileLayout& layout, const files::DataFile& file) {
        files::DataFile::Sweep& total = swept_[data::layoutName(layout)];
        total.holds += file.lastSweep().holds;
        total.placeholders += file.lastSweep().placeholders;
    }

    // What the opens of the file cleared, and the holds live in it now with their station
    // and age (a hold older than the lock time-out is cleared by the next station that meets it).
    void reportHolds(const files::FileLayout& layout, files::DataFile& file) {
        const std::string name = data::layoutName(layout);
        const files::DataFile::Sweep& sweep = swept_[name];
        if (sweep.holds) out_ << name << ": " << sweep.holds << " hold(s) left by stopped stations cleared\n";
        if (sweep.placeholders)
            out_ << name << ": " << sweep.placeholders
                 << " blank record(s) that a stopped station's add form left removed\n";
        for (const auto& h : file.holdsNow())
            out_ << name << ": record " << h.pos << (h.placeholder ? " being added" : " held") << " by station "
                 << h.station << " for " << static_cast<long>(h.ageSeconds) << " s\n";
    }

    static constexpr std::int64_t LISTED_DAMAGED = 20;  // damaged records named one by one

    files::FileEnv& env_;
    std::ostream& out_;
    CheckSummary summary_;
    std::int64_t damaged_ = 0;
    std::map<std::string, files::DataFile::Sweep> swept_;
    std::int32_t pos_ = 0;
    std::map<std::string, std::set<std::string>> targets_;
    // Keyed by the text printed before the colon, such as "RATES.DAT COMMODITY -> LABELS.DAT"; the
    // map's order makes the notes come out sorted.
    std::map<std::string, Missing> missing_;
};

}  // namespace

CheckSummary checkFiles(files::FileEnv& env, std::ostream& out) { return Checker(env, out).run(); }

}  // namespace zor::admin
