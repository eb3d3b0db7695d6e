#pragma once
// The browse engine: one run of a declared browse table. It opens the window, keeps the page
// table of the shown rows, runs the loop with its locator and keys, adds records with the
// next free number, calls the update form and leaves with the request code.
//
// Fields: 1 the first field (hidden), then the member's extra fields, then the pre-bar
// field (hidden), then the bar.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "basefiles/browse_decl.hpp"

namespace zor::basefiles {

// Runs the browse on the station: what every browse procedure does.
void runBrowse(station::Station& st, const BrowseDecl& decl);

class Browse {
public:
    Browse(station::Station& st, const BrowseDecl& decl);
    Browse(const Browse&) = delete;
    Browse& operator=(const Browse&) = delete;

    void run();

    station::Station& station() { return st_; }
    screen::Screen& screen() { return st_.screen(); }
    files::DataFile& file() { return file_; }
    const BrowseDecl& decl() const { return decl_; }

    int firstField() const { return 1; }
    int preBarField() const { return barField() - 1; }
    int barField() const { return 3 + extraFieldCount_; }

    // One shown row: its cells as shown, its list-key value and its record position.
    struct Entry {
        std::vector<std::string> cells;
        std::string key;
        std::int32_t pos = 0;
        bool damaged = false;  // shown as DAMAGED_ROW instead of its cells
    };
    static constexpr const char* DAMAGED_ROW = "DAMAGED RECORD - RUN ZORADMIN REPAIR";
    const std::vector<Entry>& entries() const { return table_; }
    int barIndex() const { return barIndex_; }
    void setBarIndex(int index) { barIndex_ = static_cast<std::int16_t>(index); }
    std::int32_t positionToShow() const { return positionToShow_; }
    void setPositionToShow(std::int32_t pos) { positionToShow_ = pos; }
    bool recordsExist() const { return recordsExist_; }
    void setRecordsExist(bool exist) { recordsExist_ = exist; }
    std::int32_t placeholder() const { return placeholder_; }

    // Limits the list to the records whose list-key field holds the buffer's value now
    // (the rates of one shipper); the value is put back into the buffer whenever the list
    // is positioned.
    void scopeToBuffer();
    void clearScope() { scope_.reset(); }
    // The scope's value back into the buffer (the buffer is cleared after every page).
    void putScope();

    // The page routines.
    void firstPage();
    void lastPage();
    void findRecord();
    void nextPage();
    void prevPage();
    void samePage();
    void setNext();
    void setPrev();
    void fillNext();
    void fillPrev();
    void showPage();
    bool getRecord();              // the record under the bar into the buffer; false when it is gone or damaged
    bool damagedUnderBar() const;  // the row under the bar is a damaged record

    // Adding: the placeholder with the next number (false: nothing written), its removal
    // (a failure shows in the stop window).
    bool addWithNextNumber();
    void removePlaceholder();

    // A short notice on the window's bottom line until the next key.
    void notice(const std::string& text);

private:
    screen::WindowDecl windowDecl();
    void openOnBuffer();
    bool barKey(int key);  // true: leave the browse
    void emptyBar();
    bool locatorKey(int key);  // true: more locator keys wait, skip the rest of the pass
    void searchLocator();
    void addAndForm();
    void formOnPlaceholder();
    // The placeholder held, read by its position and deleted; the reason when it could not
    // be (a placeholder gone already counts as removed).
    std::optional<std::string> dropPlaceholder();
    struct DropOnUnwind;
    void rereadAround(const Entry& e);
    void callForm(station::Request request);
    void clearNotice();

    void blankList();
    void showEntry(int k, int row);
    Entry entryFromBuffer();
    void putKey(const std::string& key);
    bool inScope();
    bool fileOk();         // the last operation succeeded; an unexpected error stops the program
    bool atEnd(bool end);  // end: eof() or bof() said so; an error that made it say so stops the program
    bool readListed();     // fileOk(), or a damaged record (in the buffer as its key value only)

    station::Station& st_;
    const BrowseDecl& decl_;
    files::DataFile& file_;
    int extraFieldCount_ = 0;

    std::vector<Entry> table_;
    std::int16_t barIndex_ = 1;
    bool found_ = false;
    std::int32_t positionToShow_ = 0;
    bool recordsExist_ = true;
    station::Request savedRequest_ = station::Request::Done;
    std::string locator_;
    int locatorLength_ = 0;
    std::int32_t placeholder_ = 0;
    std::optional<std::string> scope_;

    struct Notice {
        int row = 0, col = 0;
        std::vector<screen::Cell> under;
    };
    std::optional<Notice> notice_;
};

}  // namespace zor::basefiles
