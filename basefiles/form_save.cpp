// Saving a form page: the optimistic change check (hold, re-read, compare with the base
// copy), the file operation of the page's mode, and the chain to the next page.
#include <string>

#include "basefiles/form_engine.hpp"
#include "basefiles/form_run.hpp"
#include "station/file_stop.hpp"
#include "station/held_record_wait.hpp"

namespace zor::basefiles {
namespace {

using station::Request;

enum class DiskCheck { Write, Refused, AlreadyDeleted };

// A failure the form does not expect: the stop window, then back to the form.
void unexpected(PageRun& r, bool held, std::string text) {
    if (held) r.file.release();
    r.scr.stop(text, station::onEnterFor(r.file));
    r.scr.select(2);
}

// Change and delete: the record on disk must still be the base copy. Leaves the user's
// version in the buffer when the save may go on.
DiskCheck againstDisk(PageRun& r, bool& held) {
    const RecordImage user = r.buffer();
    r.setBuffer(r.base);
    r.file.hold();
    held = true;
    {
        station::HeldRecordWaitShown waitShown(r.st);
        r.file.getAt(r.position);
    }
    if (r.file.error() == files::RECORD_NOT_FOUND) {
        // Another station deleted it: a change writes it anew, a delete is done already.
        r.file.release();
        held = false;
        r.setBuffer(user);
        if (r.mode == PageMode::Delete) return DiskCheck::AlreadyDeleted;
        r.mode = PageMode::Add;
        locateCompanion(r);
        return DiskCheck::Write;
    }
    if (r.file.error() != files::OK) {
        unexpected(r, held, r.file.errorText());
        held = false;
        r.setBuffer(user);
        return DiskCheck::Refused;
    }
    if (r.buffer() != r.base || !companionUnchanged(r)) {
        r.st.MESSAGE = CHANGED_TEXT;
        r.scr.select(2);
        r.scr.beep();
        r.file.release();
        held = false;
        const RecordImage before = r.base;
        r.base = r.buffer();  // the screen now shows the other station's version
        rereadCompanion(r);
        noteCollision(r, before, user);
        r.scr.display();
        return DiskCheck::Refused;
    }
    r.setBuffer(user);
    return DiskCheck::Write;
}

// Back from a next page that was left unfinished: this page's data is saved, so the
// record as it now stands in the file becomes the base copy (later pages may have saved
// too; their abandoned edits must not stay in the buffer).
void backFromNextPage(PageRun& r, const RecordImage& saved) {
    r.file.getAt(r.position);
    if (r.file.error() == files::RECORD_NOT_FOUND) {
        r.setBuffer(saved);
    } else if (r.file.error() != files::OK) {
        r.setBuffer(saved);
        unexpected(r, false, r.file.errorText());
    }
    r.base = r.buffer();
    rereadCompanion(r);
    r.st.REQUEST = Request::Change;
    r.mode = PageMode::Rewrite;
    r.scr.display();
    r.scr.select(r.n.savePrompt ? r.n.savePrompt : r.n.lastData);
}

}  // namespace

bool savePage(PageRun& r) {
    station::Station& st = r.st;
    bool held = false;
    if (st.REQUEST == Request::Change || st.REQUEST == Request::Delete) {
        switch (againstDisk(r, held)) {
        case DiskCheck::Refused: return false;
        case DiskCheck::AlreadyDeleted:
            // Nothing is left to delete: the request counts as done, without a message.
            st.REQUEST = Request::Done;
            return true;
        case DiskCheck::Write: break;
        }
    }

    const PageMode operation = r.mode;
    const WriteResult written = writeWithCompanion(r);
    if (written.code == files::DUPLICATE_KEY) {
        st.MESSAGE = written.text;
        r.scr.select(2);
        if (held) r.file.release();
        return false;
    }
    if (written.code != files::OK) {
        unexpected(r, held, written.text);
        return false;
    }
    // Disarms a hold that the add of a vanished record never used.
    if (held) r.file.release();
    endCollision(r);
    if (operation != PageMode::Delete) r.position = r.file.pointer();
    const RecordImage saved = r.buffer();
    st.REQUEST = r.savedRequest;

    if (!r.page.next || r.mode == PageMode::Delete) {
        st.REQUEST = Request::Done;
        return true;
    }
    st.REQUEST = Request::Change;
    r.page.next(st);
    if (st.REQUEST == Request::Done) return true;
    backFromNextPage(r, saved);
    return false;
}

}  // namespace zor::basefiles
