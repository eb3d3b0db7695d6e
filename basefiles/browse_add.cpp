// Adding with the next free number: the placeholder record written at once (so that two
// stations cannot keep the same number), and its removal when the add is abandoned.
#include <algorithm>
#include <exception>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "basefiles/browse_engine.hpp"
#include "basefiles/browse_fields.hpp"
#include "station/file_stop.hpp"

namespace zor::basefiles {

using station::Request;

using files::Clear;

bool Browse::addWithNextNumber() {
    if (!decl_.number) throw std::logic_error(decl_.name + ": an add with the next number needs a number key");
    const NumberDecl& nd = *decl_.number;
    std::optional<std::int64_t> tried;
    for (;;) {
        file_.clear(Clear::Highest);
        file_.set(nd.key);
        file_.previous();  // the record with the highest number (a damaged one still has it)
        std::int64_t next = nd.first;
        if (readListed()) {
            next = readNumber(file_, nd.field) + 1;
        } else if (file_.error() != files::RECORD_NOT_FOUND) {
            file_.clear();
            return false;
        }
        if (next > largestNumber(file_, nd.field)) {
            file_.clear();
            screen().beep();
            notice("NO NUMBER LEFT: " + std::to_string(next - 1) + " IS IN USE");
            return false;
        }
        file_.clear();
        writeNumber(file_, nd.field, next);
        file_.addPlaceholder();
        if (file_.error() == files::DUPLICATE_KEY && tried != next) {
            tried = next;  // another station took the number in between: count again
            continue;
        }
        if (file_.error() != files::OK) {
            // Not a number taken meanwhile (a full disk, a clash the count cannot explain):
            // the add is given up, not retried.
            station::stopFor(screen(), file_);
            file_.clear();
            return false;
        }
        placeholder_ = file_.pointer();
        st_.REQUEST = Request::AddIntoPlaceholder;
        return true;
    }
}

// Takes the placeholder away when the form's call does not come back: the program ends
// while the form is open (Esc in the stop window, a signal, the terminal closed). Left on
// disk, a record with a blank name would keep its number and never show in any list. A
// chained add whose first page was saved goes too, as when it is abandoned in the form.
struct Browse::DropOnUnwind {
    Browse& browse;
    const int unwindingBefore = std::uncaught_exceptions();

    ~DropOnUnwind() {
        if (std::uncaught_exceptions() <= unwindingBefore) return;
        const std::int32_t pos = browse.placeholder_;
        // No screen is asked while the program unwinds; the reason goes to the error output.
        if (const auto failed = browse.dropPlaceholder())
            std::cerr << browse.decl_.name << ": the new record at position " << pos
                      << " could not be removed: " << *failed << "\n";
    }
};

// The form fills in the placeholder; when it does not finish, the placeholder goes again.
void Browse::formOnPlaceholder() {
    DropOnUnwind guard{*this};
    if (decl_.beforeAddForm) decl_.beforeAddForm(*this);
    callForm(st_.REQUEST);
    if (st_.REQUEST != Request::Done) removePlaceholder();
}

void Browse::removePlaceholder() {
    if (const auto failed = dropPlaceholder()) screen().stop(*failed);
}

std::optional<std::string> Browse::dropPlaceholder() {
    if (placeholder_ == 0) return std::nullopt;
    const std::int32_t pos = placeholder_;
    placeholder_ = 0;  // tried once only, also when this fails
    file_.hold();
    file_.getAt(pos);
    if (file_.error() == files::OK) file_.del();
    if (file_.error() == files::OK) return std::nullopt;
    std::optional<std::string> failed;
    if (file_.error() != files::RECORD_NOT_FOUND) failed = file_.errorText();
    file_.release();
    return failed;
}

void Browse::notice(const std::string& text) {
    clearNotice();
    screen::Screen& scr = screen();
    const std::string shown = " " + text + " ";
    const int width = static_cast<int>(shown.size());
    Notice n;
    n.row = decl_.window.height;  // over the bottom frame line, in the middle
    n.col = std::max(1, (decl_.window.width - width) / 2 + 1);
    const int r = scr.windowRow() + n.row - 1, c = scr.windowCol() + n.col - 1;
    for (int i = 0; i < width; ++i) n.under.push_back(scr.grid().at(r, c + i));
    scr.setColours(0x1F);
    scr.show(n.row, n.col, shown);
    scr.resetColours();
    notice_ = std::move(n);
}

void Browse::clearNotice() {
    if (!notice_) return;
    screen::Screen& scr = screen();
    for (std::size_t i = 0; i < notice_->under.size(); ++i) {
        const screen::Cell& cell = notice_->under[i];
        scr.setColours(cell.attr);
        scr.show(notice_->row, notice_->col + static_cast<int>(i), std::string(1, static_cast<char>(cell.ch)));
    }
    scr.resetColours();
    notice_.reset();
}

}  // namespace zor::basefiles
