// The page routines of the browse engine: the page table of the shown rows, filled and
// scrolled through the list key, and drawn row by row.
#include <algorithm>
#include <limits>

#include "basefiles/browse_engine.hpp"
#include "basefiles/browse_fields.hpp"
#include "station/file_stop.hpp"

namespace zor::basefiles {

using files::Clear;

// A damaged record gets no cells, so its fields are never formatted. Key and position are still
// taken, because samePage, setNext and setPrev use them to find the row's place in the file again.
Browse::Entry Browse::entryFromBuffer() {
    Entry e;
    e.damaged = file_.error() == files::DAMAGED_RECORD;
    e.cells.reserve(decl_.columns.size());
    if (!e.damaged)
        for (const ListColumn& c : decl_.columns)
            e.cells.push_back(c.shown ? c.shown(st_) : c.picture.format(fieldVar(file_, c.field)));
    e.key = keyBytes(file_, decl_.listKey);
    e.pos = file_.pointer();
    return e;
}

void Browse::putKey(const std::string& key) { putKeyBytes(file_, decl_.listKey, key); }

// Takes the list key now in the record buffer as the scope. From then on the fills stop at the
// first record whose key bytes differ; with no scope set, inScope accepts every record.
void Browse::scopeToBuffer() { scope_ = keyBytes(file_, decl_.listKey); }

void Browse::putScope() {
    if (scope_) putKey(*scope_);
}

bool Browse::inScope() { return !scope_ || keyBytes(file_, decl_.listKey) == *scope_; }

void Browse::blankList() { screen().blank(decl_.listRow, decl_.barCol, decl_.pageSize, decl_.barWidth); }

void Browse::showEntry(int k, int row) {
    const Entry& e = table_.at(static_cast<std::size_t>(k - 1));
    screen::Screen& scr = screen();
    const int r = decl_.listRow + row - 1;
    scr.blank(r, decl_.barCol, 1, decl_.barWidth);
    if (e.damaged) {
        const int col = decl_.columns.empty() ? decl_.barCol : decl_.columns.front().col;
        // The message is cut to what the bar has left: with the bar at column 3, 57 wide, and the
        // first column at 4, that is 3 + 57 - 4 = 56 characters. The lower bound of 0 matters
        // because a negative room would become a huge length in the cast.
        const int room = std::max(0, decl_.barCol + decl_.barWidth - col);
        return scr.show(r, col, std::string(DAMAGED_ROW).substr(0, static_cast<std::size_t>(room)));
    }
    for (std::size_t i = 0; i < decl_.columns.size(); ++i) scr.show(r, decl_.columns[i].col, e.cells[i]);
}

void Browse::firstPage() {
    blankList();
    table_.clear();
    file_.clear(Clear::Lowest);
    if (scope_) {
        putScope();
        // Position 0 sorts ahead of the records sharing the scope's key, so the first fill reads
        // the first of them. lastPage uses the largest position to start from the other end.
        file_.setAt(decl_.listKey, 0);
    } else {
        file_.set(decl_.listKey);
    }
    for (int k = 1; k <= decl_.pageSize; ++k) {
        fillNext();
        if (!found_) break;
    }
    barIndex_ = 1;
    showPage();
}

void Browse::lastPage() {
    const std::int16_t bar = barIndex_;
    blankList();
    table_.clear();
    file_.clear(Clear::Highest);
    if (scope_) {
        putScope();
        file_.setAt(decl_.listKey, std::numeric_limits<std::int32_t>::max());
    } else {
        file_.set(decl_.listKey);
    }
    for (int k = decl_.pageSize; k >= 1; --k) {
        fillPrev();
        if (!found_) break;
    }
    barIndex_ = bar;
    showPage();
}

// With no position asked for, the key in the buffer decides: the next record is read, its position
// becomes the one to show, and the cursor steps back so that nextPage reads it again as the first
// row. showPage then puts the bar on it.
void Browse::findRecord() {
    putScope();
    file_.setAt(decl_.listKey, positionToShow_);
    if (positionToShow_ == 0) {
        file_.next();
        if (readListed()) {
            positionToShow_ = file_.pointer();
            file_.skip(-1);
        }
    }
    table_.clear();
    nextPage();
}

void Browse::nextPage() {
    // Noted before the fills, which change the table. A table that already held rows just scrolls:
    // with 4 records left, 4 rows enter at the bottom and a full page loses 4 at the top.
    const bool wasEmpty = table_.empty();
    for (int k = 1; k <= decl_.pageSize; ++k) {
        fillNext();
        if (found_) continue;
        // A page that cannot be filled from where the list stands is the last page.
        if (wasEmpty) return lastPage();
        break;
    }
    showPage();
}

void Browse::prevPage() {
    for (int k = 1; k <= decl_.pageSize; ++k) {
        fillPrev();
        if (!found_) break;
    }
    showPage();
}

void Browse::samePage() {
    if (table_.empty()) return firstPage();
    // A copy, not a reference, since the table is cleared before the page is filled again.
    const Entry first = table_.front();
    putKey(first.key);
    file_.setAt(decl_.listKey, first.pos);
    table_.clear();
    nextPage();
}

// Reads the entry's record again, so that the cursor stands just past it. When another
// station deleted it meanwhile, the read finds its neighbour instead: the cursor is put back
// before that one, which is the next to show.
void Browse::setNext() {
    if (table_.empty()) return;
    const Entry& last = table_.back();
    putKey(last.key);
    file_.setAt(decl_.listKey, last.pos);
    file_.next();
    if (readListed() && file_.pointer() != last.pos) file_.skip(-1);
}

// The mirror of setNext: the first row is read backwards, which leaves the cursor just before it,
// ready for fillPrev.
void Browse::setPrev() {
    if (table_.empty()) return;
    const Entry& first = table_.front();
    putKey(first.key);
    file_.setAt(decl_.listKey, first.pos);
    file_.previous();
    if (readListed() && file_.pointer() != first.pos) file_.skip(1);
}

// At the end of the list, or the storage failed while looking for the next record.
bool Browse::atEnd(bool end) {
    if (end) fileOk();
    return end;
}

void Browse::fillNext() {
    found_ = false;
    if (atEnd(file_.eof())) return;
    file_.next();
    if (!readListed()) return;
    // The read has put a foreign key into the buffer, so the scope's key is written back before
    // the fill gives up with found_ still false.
    if (!inScope()) return putScope();
    found_ = true;
    table_.push_back(entryFromBuffer());
    if (static_cast<int>(table_.size()) > decl_.pageSize) table_.erase(table_.begin());
}

void Browse::fillPrev() {
    found_ = false;
    if (atEnd(file_.bof())) return;
    file_.previous();
    if (!readListed()) return;
    if (!inScope()) return putScope();
    found_ = true;
    table_.insert(table_.begin(), entryFromBuffer());
    if (static_cast<int>(table_.size()) > decl_.pageSize) table_.pop_back();
}

void Browse::showPage() {
    int bar = barIndex_;
    for (int k = 1; k <= static_cast<int>(table_.size()); ++k) {
        showEntry(k, k);
        if (table_[static_cast<std::size_t>(k - 1)].pos == positionToShow_) bar = k;
    }
    // The bar stays on a row that holds a record.
    if (bar > static_cast<int>(table_.size())) bar = static_cast<int>(table_.size());
    // An empty table gives a bar of 0 here, which is raised to 1; getRecord and damagedUnderBar
    // therefore check the table size too.
    barIndex_ = static_cast<std::int16_t>(bar < 1 ? 1 : bar);
    positionToShow_ = 0;
    file_.clear();
}

bool Browse::getRecord() {
    if (barIndex_ < 1 || barIndex_ > static_cast<int>(table_.size())) return false;
    file_.getAt(table_[static_cast<std::size_t>(barIndex_ - 1)].pos);
    if (file_.error() == files::DAMAGED_RECORD) {
        screen().beep();
        notice(DAMAGED_ROW);
        return false;
    }
    return fileOk();
}

bool Browse::damagedUnderBar() const {
    return barIndex_ >= 1 && barIndex_ <= static_cast<int>(table_.size()) &&
           table_[static_cast<std::size_t>(barIndex_ - 1)].damaged;
}

// Damage counts as read, so such a record keeps its row in the list instead of ending the fill.
bool Browse::readListed() { return file_.error() == files::DAMAGED_RECORD || fileOk(); }

bool Browse::fileOk() {
    const int e = file_.error();
    if (e == files::OK) return true;
    // A record not found is an ordinary false; other errors go to the station's stop first.
    if (e != files::RECORD_NOT_FOUND) station::stopFor(screen(), file_);
    return false;
}

}  // namespace zor::basefiles
