// The browse loop: opening, the three common fields, the locator and the keys of the bar,
// and leaving with the request code.
#include "basefiles/browse_engine.hpp"
#include "basefiles/browse_fields.hpp"

#include <algorithm>

namespace zor::basefiles {

namespace keys = screen::keys;
using station::Request;

namespace {
bool isLocatorKey(int key) { return keys::isCharacter(key) || key == keys::BACKSPACE; }
}  // namespace

void runBrowse(station::Station& st, const BrowseDecl& decl) {
    Browse browse(st, decl);
    browse.run();
}

Browse::Browse(station::Station& st, const BrowseDecl& decl) : st_(st), decl_(decl), file_(st.fileOf(*decl.layout)) {}

void Browse::run() {
    screen::Screen& scr = screen();
    savedRequest_ = st_.REQUEST;
    screen::Window window(scr, windowDecl());
    scr.cursorOff();
    table_.clear();
    barIndex_ = 1;
    recordsExist_ = true;
    if (decl_.onOpen) {
        decl_.onOpen(*this);
    } else if (st_.REQUEST == Request::Lookup) {
        openOnBuffer();
    } else {
        firstPage();
    }

    // The hidden first and pre-bar fields would pass on at once: start on the first field
    // that takes a key, so that the key that opened the browse (an Esc that completed a
    // form's field) is not taken for one pressed here.
    if (extraFieldCount_ > 0) {
        scr.select(firstField() + 1);
    } else {
        locatorLength_ = 0;
        if (decl_.locator) scr.cursorAt(decl_.locator->row, decl_.locator->col);
        scr.select(barField());
    }

    for (;;) {
        st_.REQUEST = savedRequest_;
        if (decl_.onLoopTop) decl_.onLoopTop(*this);
        // The bar over an empty list takes no key: its first visit goes straight on.
        if (table_.empty() && scr.nextField() == barField() && !scr.replaying()) {
            emptyBar();
            continue;
        }
        scr.clearAlerts();
        scr.alert(keys::CTRL_ESC);
        scr.alert(keys::F10);
        const int field = scr.accept();
        const int key = scr.lastKey();
        clearNotice();
        if (key == keys::CTRL_ESC) break;
        if (key == keys::F10 && field != barField()) {
            scr.update();
            scr.select(scr.field());
            scr.selectAll();
            continue;
        }
        if (field == firstField()) {
            if (key == keys::ESC || !recordsExist_) break;
        } else if (field == preBarField()) {
            if (key == keys::ESC) {
                scr.select(preBarField() - 1);
                locator_.clear();
                locatorLength_ = 0;
                scr.cursorOff();
            } else {
                scr.select(barField());
                locatorLength_ = 0;
                if (decl_.locator) scr.cursorAt(decl_.locator->row, decl_.locator->col);
            }
        } else if (field == barField()) {
            if (table_.empty()) {
                emptyBar();
            } else if (barKey(key)) {
                break;
            }
        } else if (decl_.onField) {
            decl_.onField(*this, field);
        }
    }
    table_.clear();
}

// A lookup opens on the record the buffer names, else on the first name not below the
// buffer's name.
void Browse::openOnBuffer() {
    positionToShow_ = file_.pointer();
    if (positionToShow_ == 0) {
        putScope();
        file_.setAt(decl_.listKey);
        file_.next();
        if (readListed()) positionToShow_ = file_.pointer();
    }
    findRecord();
}

void Browse::emptyBar() {
    screen::Screen& scr = screen();
    file_.clear();
    scr.update();
    st_.REQUEST = Request::Add;
    file_.getAt(0);  // no pending record
    std::int32_t added = 0;
    if (decl_.role == BrowseRole::Maintenance) {
        addAndForm();
        if (st_.REQUEST == Request::Done) added = file_.pointer();
    }
    positionToShow_ = added;
    firstPage();
    if (table_.empty()) {
        recordsExist_ = false;
        scr.select(decl_.fieldWhenEmpty);
    }
}

// The add of a maintenance browse: the placeholder (or nothing, for a plain add), the form,
// and the placeholder's removal when the form did not finish. REQUEST is Done when it did.
void Browse::addAndForm() {
    if (decl_.addRule == AddRule::NextNumber) {
        if (addWithNextNumber()) formOnPlaceholder();
        return;
    }
    if (decl_.beforeAddForm) decl_.beforeAddForm(*this);
    callForm(Request::Add);
}

void Browse::callForm(Request request) {
    st_.REQUEST = request;
    if (decl_.form) decl_.form(st_);
}

// Puts the list back around an entry whose record could not be read.
void Browse::rereadAround(const Entry& e) {
    putKey(e.key);
    positionToShow_ = e.pos;
    findRecord();
}

bool Browse::locatorKey(int key) {
    const LocatorDecl& loc = *decl_.locator;
    // What no entry of the list can hold is refused, and the locator stays.
    if (key == keys::UNSHOWABLE || (loc.digits && keys::isCharacter(key) && (key < '0' || key > '9'))) {
        screen().beep();
        return false;
    }
    if (keys::isCharacter(key)) {
        if (locatorLength_ < loc.length) {
            locator_ = locator_.substr(0, static_cast<std::size_t>(locatorLength_)) + static_cast<char>(key);
            ++locatorLength_;
        }
    } else if (key == keys::BACKSPACE) {
        if (locatorLength_ > 0) {
            --locatorLength_;
            locator_ = locator_.substr(0, static_cast<std::size_t>(locatorLength_));
        }
    } else {
        locatorLength_ = 0;
        locator_.clear();
    }
    screen::Screen& scr = screen();
    std::string shown = locator_;
    shown.resize(static_cast<std::size_t>(loc.length), ' ');
    scr.show(loc.row, loc.col, shown);
    scr.cursorAt(loc.row, loc.col + locatorLength_);
    putKeyText(file_, decl_.listKey, locator_);
    // Typing ahead is not slowed by searches: a name typed quickly costs one search.
    if (isLocatorKey(key) && isLocatorKey(scr.peekKey())) return true;
    if (locatorLength_ > 0) searchLocator();
    return false;
}

void Browse::searchLocator() {
    putKeyText(file_, decl_.listKey, locator_);
    file_.setAt(decl_.listKey);
    file_.next();
    if (!readListed()) {
        // Beyond the last name: the last record.
        file_.set(decl_.listKey);
        file_.previous();
        if (!readListed()) return;
    }
    positionToShow_ = file_.pointer();
    file_.skip(-1);
    table_.clear();
    nextPage();
}

bool Browse::barKey(int key) {
    if (decl_.locator) {
        if (locatorKey(key)) return false;
    } else if (isLocatorKey(key)) {
        return false;
    }
    const bool maintenance = decl_.role == BrowseRole::Maintenance;
    if (decl_.onKey && decl_.onKey(*this, key)) return false;
    switch (key) {
    case keys::INS: {
        const bool pickAdded = decl_.picksAdded && decl_.form && st_.REQUEST == Request::Lookup;
        file_.clear();
        st_.REQUEST = Request::Add;
        if (!maintenance && !pickAdded) break;
        file_.getAt(0);
        addAndForm();
        if (st_.REQUEST == Request::Done && pickAdded) return true;
        if (st_.REQUEST == Request::Done) {
            positionToShow_ = file_.pointer();
            findRecord();
        } else if (decl_.addRule == AddRule::NextNumber) {
            samePage();
        }
        break;
    }
    case keys::ENTER:
    case keys::F10: {
        const Entry under = table_.at(static_cast<std::size_t>(barIndex_ - 1));
        const bool read = getRecord();
        if (st_.REQUEST == Request::Lookup && key == keys::ENTER) {
            if (read) {
                st_.REQUEST = Request::Done;
                return true;
            }
            if (!damagedUnderBar()) rereadAround(under);
            break;
        }
        if (!maintenance) {
            st_.REQUEST = Request::Change;
            break;
        }
        if (!read) {
            if (!damagedUnderBar()) rereadAround(under);
            break;
        }
        callForm(Request::Change);
        if (st_.REQUEST != Request::Done) break;
        positionToShow_ = file_.pointer();
        findRecord();
        break;
    }
    case keys::DEL: {
        const bool read = getRecord();
        if (!maintenance) {
            st_.REQUEST = Request::Delete;
            break;
        }
        if (!read) break;
        callForm(Request::Delete);
        if (st_.REQUEST != Request::Done) break;
        const std::int16_t bar = barIndex_;
        samePage();
        setBarIndex(std::min<int>(bar, std::max<int>(1, static_cast<int>(table_.size()))));
        break;
    }
    case keys::DOWN:
        if (barIndex_ < static_cast<int>(table_.size())) {
            ++barIndex_;
            break;
        }
        {
            const std::size_t before = table_.size();
            setNext();
            fillNext();
            if (!found_) break;
            if (table_.size() > before) {  // the page was not full: the new row goes below
                barIndex_ = static_cast<std::int16_t>(table_.size());
                showEntry(barIndex_, barIndex_);
            } else {
                screen().scroll(decl_.listRow, decl_.barCol, decl_.pageSize, decl_.barWidth, 1);
                showEntry(static_cast<int>(table_.size()), barIndex_);
            }
        }
        break;
    case keys::UP:
        if (barIndex_ > 1) {
            --barIndex_;
            break;
        }
        setPrev();
        fillPrev();
        if (!found_) break;
        screen().scroll(decl_.listRow, decl_.barCol, decl_.pageSize, decl_.barWidth, -1);
        showEntry(1, barIndex_);
        break;
    case keys::PGDN:
        setNext();
        nextPage();
        break;
    case keys::PGUP:
        setPrev();
        prevPage();
        break;
    case keys::CTRL_PGDN:
        lastPage();
        barIndex_ = static_cast<std::int16_t>(std::max<std::size_t>(1, table_.size()));
        break;
    case keys::CTRL_PGUP:
        firstPage();
        barIndex_ = 1;
        break;
    default: break;
    }
    return false;
}

}  // namespace zor::basefiles
