// Opening a form page and its accept loop: the message line, F10 completion, the checks of
// the data fields, the save prompt and the delete confirmation.
#include "basefiles/form_engine.hpp"

#include <algorithm>
#include <cstring>

#include "basefiles/form_run.hpp"

namespace zor::basefiles {
namespace keys = screen::keys;
using station::Request;

RecordImage PageRun::buffer() const {
    const unsigned char* b = file.buffer();
    return {b, b + file.layout().recordLength};
}

// The smaller of the two lengths is copied, so a longer image cannot write past the record and a
// shorter one leaves the rest of it as it was.
void PageRun::setBuffer(const RecordImage& image) {
    std::memcpy(file.buffer(), image.data(), std::min<std::size_t>(image.size(), file.layout().recordLength));
}

namespace {

const char* modeText(Request request) {
    switch (request) {
    case Request::Add: return ADD_TEXT;
    case Request::Change: return CHANGE_TEXT;
    case Request::Delete: return DELETE_TEXT;
    default: return nullptr;
    }
}

// AddIntoPlaceholder has no case here and would throw, so runFormPage has to translate it first.
PageMode modeOf(Request request) {
    switch (request) {
    case Request::Add: return PageMode::Add;
    case Request::Change: return PageMode::Rewrite;
    case Request::Delete: return PageMode::Delete;
    default: throw std::logic_error("a form page opened without an add, change or delete");
    }
}

void showStatus(PageRun& r) {
    const FormPage& p = r.page;
    if (p.onDisplay) p.onDisplay(r.st);
    if (p.message) {
        r.scr.setColours(p.message->attr);
        r.scr.show(p.message->row, p.message->col, r.st.MESSAGE);
        r.scr.resetColours();
    }
    if (p.number) r.scr.show(p.number->row, p.number->col, p.number->var, p.number->picture);
}

const KeyAction* pageKey(const FormPage& p, int key) {
    for (const KeyAction& k : p.keys)
        if (k.key == key) return &k;
    return nullptr;
}

// A replay running forward shows nothing until it stops on a field.
bool replayingForward(const screen::Screen& scr) {
    return scr.lastKey() == keys::NONE && scr.field() > 1 && scr.nextField() > scr.field();
}

// The message of the data field the cursor comes to next, if it has one to say.
void sayOnEntry(PageRun& r) {
    // Field 1 is the entry field, so data field n sits at index n - 2: field 5 is fields[3].
    // Prompts and the save field lie beyond lastData and have no entry.
    const int upcoming = r.scr.nextField();
    if (upcoming < 2 || upcoming > r.n.lastData) return;
    const FormField& f = r.page.fields.at(static_cast<std::size_t>(upcoming - 2));
    if (!f.messageOnEntry) return;
    if (std::string said = f.messageOnEntry(); !said.empty()) r.st.MESSAGE = std::move(said);
}

void runCheck(PageRun& r, int field) {
    const Check& check = r.page.fields.at(static_cast<std::size_t>(field - 2)).check;
    if (!check) return;
    // A check may change ctx.field to send the cursor elsewhere, as uniqueIn does; otherwise a
    // refusal selects the same field again.
    CheckContext ctx{r.st, field};
    if (!check(ctx)) r.scr.select(ctx.field);
}

}  // namespace

void runFormPage(station::Station& st, const FormPage& page) {
    if (!page.file) throw std::logic_error("form page without a file");
    PageRun r{st, page, *page.file, st.screen(), fieldNumbers(page)};
    screen::Screen& scr = r.scr;

    // Taken before the setup date is defaulted, so that today's date counts as this user's change
    // and not as a difference from the disk.
    r.base = r.buffer();
    openCompanion(r, st.REQUEST);
    screen::Window window(scr, markedWindowOf(r));
    // Declared after the window and so destroyed before it: restoreBottom works in the top
    // window's coordinates and needs this window still open. It runs on every return and on an
    // exception.
    struct EndsCollision {
        PageRun& r;
        ~EndsCollision() { endCollision(r); }
    } endsCollision{r};
    scr.cursorOff();
    if (page.setupDate.bound() && page.setupDate.number().isZero()) page.setupDate.setNumber(screen::Screen::today());
    if (st.REQUEST == Request::AddIntoPlaceholder) {
        r.mode = PageMode::Rewrite;  // the placeholder is rewritten while the screen says it is added
        st.REQUEST = Request::Add;
    } else {
        r.mode = modeOf(st.REQUEST);
    }
    scr.display();
    // A placeholder request is in Rewrite mode by now, so it gets the record's real position, not
    // 0.
    r.position = r.mode == PageMode::Add ? 0 : r.file.pointer();

    for (;;) {
        r.savedRequest = st.REQUEST;
        sayOnEntry(r);
        st.MESSAGE = screen::centre(st.MESSAGE, MESSAGE_WIDTH);
        if (!replayingForward(scr)) showStatus(r);

        // The alerts are rebuilt on each pass because F5 and F1 count only while a collision is
        // open.
        scr.clearAlerts();
        scr.alert(keys::F10);
        scr.alert(keys::CTRL_ESC);
        for (const KeyAction& k : page.keys) scr.alert(k.key);
        if (r.collision) {
            scr.alert(keys::F5);
            scr.alert(keys::F1);
        }
        const int field = scr.accept();
        const int key = scr.lastKey();
        if (key == keys::CTRL_ESC) return;
        // Set before the checks run, so a message from a refused check replaces the mode text and
        // is still there for the next showStatus.
        if (const char* text = modeText(st.REQUEST)) st.MESSAGE = text;

        if (key == keys::F10) {
            scr.update();
            scr.select(scr.field());
            // Completes the remaining fields without typing. Their checks still run, and a refusal
            // selects its field and stops the run there.
            scr.selectAll();
            continue;
        }
        if (key == keys::F1 && r.collision) {
            scr.update(field);
            scr.showHelp(CHANGED_HELP_TOPIC);
            scr.select(field);
            continue;
        }
        if (key == keys::F5 && r.collision) {
            // What is being typed must reach the record first, because keepMyChanges starts from
            // the buffer; the display afterwards shows the merged values.
            scr.update(field);
            keepMyChanges(r);
            scr.display();
            scr.select(field);
            continue;
        }
        if (const KeyAction* action = pageKey(page, key)) {
            scr.update(field);
            // The action may run other procedures that leave their own code in REQUEST; this
            // page's code is put back.
            const Request request = st.REQUEST;
            action->run(st);
            st.REQUEST = request;
            scr.select(field);
            continue;
        }

        if (field == r.n.first) {
            if (key == keys::ESC) return;
            // A delete skips the data fields and goes straight to the confirmation.
            if (r.mode == PageMode::Delete) scr.select(r.n.confirm);
        } else if (field <= r.n.lastData) {
            runCheck(r, field);
        } else if (field == r.n.savePrompt) {
            // Esc moves back to the last data field, as on every field.
            if (key == keys::ENTER || key == keys::NONE) {
                // NONE is the key seen during an F10 replay, so it counts as Enter and the replay
                // can reach the save.
                scr.select(r.n.save);
            } else if (key != keys::ESC) {
                scr.beep();
                scr.select(r.n.savePrompt);
            }
        } else if (field == r.n.confirm) {
            if (key == keys::ESC) return;
            if (key == keys::ENTER || key == keys::NONE) {
                scr.select(r.n.save);
            } else {
                scr.beep();
                scr.select(r.n.confirm);
            }
        } else if (field == r.n.save) {
            // False keeps the page open and the loop running, with the user's entries still on the
            // screen or the collision marked.
            if (savePage(r)) return;
        }
    }
}

}  // namespace zor::basefiles
