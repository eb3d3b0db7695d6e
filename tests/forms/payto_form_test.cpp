// The form protocol on the pay-to company form, with two stations on the same file: the
// change check, deletes, the save prompt and the delete confirmation, the code checks,
// duplicate keys and unexpected file errors; no hold is ever left behind.
#include <chrono>
#include <string>
#include <thread>

#include "basefiles/form_checks.hpp"
#include "basefiles/form_engine.hpp"
#include "basefiles/form_small_files.hpp"
#include "form_fixture.hpp"

using zor::station::Request;

namespace zor::basefiles::testing {
namespace {

// The pay-to window stands at row 7, column 19: its message at column 8 of the top line,
// the code at window row 3 and the company at row 4, column 12.
constexpr int MSG_ROW = 7, MSG_COL = 26;
// Window positions count from 1, so one is taken off: row 7 + 4 - 1 is 10 and column 19 + 12 - 1
// is 30.
constexpr int COMPANY_ROW = 10, ENTRY_COL = 30;
// Field numbers, not rows: the code is field 2 and the last entry field is 8, so the save prompt
// follows as 9.
constexpr int SAVE_PROMPT = 9, CONFIRM = 11;

std::string centred(const char* text) { return screen::centre(text, MESSAGE_WIDTH); }

// A test stores a record, opens it with a request, queues keys and steps, and then calls
// UPDPAYCODE, which plays the queue. A step given to then() runs in the middle of the form, where
// the display, the holds and the other station can be looked at.
class PayToForm : public TwoStations {
protected:
    std::int32_t addPayTo(int code, std::string_view company) {
        return zor::testing::addRecord(a->st.payto, [&] {
            a->st.PTO.CODE = static_cast<std::int16_t>(code);
            a->st.PTO.COMPANY = company;
        });
    }
    // Reads the record fresh, through a third connection's eyes: what is on disk now.
    std::string companyOnDisk(std::int32_t pos) {
        // A new station has its own buffers, so this can be called from a step while a's form is
        // open without touching the record a is editing. A failed read of any kind gives "<gone>",
        // not just a deletion.
        HeadlessStation c(dir);
        c.st.payto.getAt(pos);
        return c.st.payto.error() == files::OK ? c.st.PTO.COMPANY.trimmed() : "<gone>";
    }
    // Has to return void, as ASSERT_EQ leaves the function on failure; the request is then not
    // set. The record read here is the version the form starts from.
    static void open(HeadlessStation& s, std::int32_t pos, Request request) {
        s.st.payto.getAt(pos);
        ASSERT_EQ(s.st.payto.error(), files::OK);
        s.st.REQUEST = request;
    }
    static std::string message(const HeadlessStation& s) { return shown(s, MSG_ROW, MSG_COL, MESSAGE_WIDTH); }
    void expectNoHolds() { EXPECT_EQ(holdsIn(dir, "PAYTO.DAT"), 0); }
};

TEST_F(PayToForm, ChangeWithNothingChangedOnDiskIsWritten) {
    const auto pos = addPayTo(1, "ACME FACTORING");
    open(*a, pos, Request::Change);
    a->keys.then([&] { EXPECT_EQ(message(*a), centred(CHANGE_TEXT)) << picture(*a); })
        .key(keys::ENTER)
        .type("FIRST CAPITAL")
        .key(keys::F10);
    UPDPAYCODE(a->st);
    EXPECT_EQ(a->st.REQUEST, Request::Done);
    EXPECT_EQ(companyOnDisk(pos), "FIRST CAPITAL");
    EXPECT_EQ(a->keys.beeps(), 0);
    expectNoHolds();
}

// Both stations read the same version before either form runs. Once b has saved, a's save finds a
// different record on disk, so it does not go through: the form shows b's company in place of the
// typed one and returns to field 2. The second F10 is measured against the version now shown, and
// so it passes.
TEST_F(PayToForm, SecondStationToSaveSeesTheFirstOnesVersionAndCanSaveAgain) {
    const auto pos = addPayTo(1, "ACME FACTORING");
    open(*a, pos, Request::Change);
    open(*b, pos, Request::Change);
    b->keys.key(keys::ENTER).type("BRAVO FUNDS").key(keys::F10);
    a->keys.key(keys::ENTER)
        .type("ALPHA FUNDS")
        .then([&] {
            // The whole form of b runs inside this step while a's waits for its next key; b's keys
            // were queued beforehand for that reason.
            UPDPAYCODE(b->st);  // the other station saves first
            EXPECT_EQ(b->st.REQUEST, Request::Done);
        })
        .key(keys::F10)
        .then([&] {
            EXPECT_EQ(message(*a), centred(CHANGED_TEXT)) << picture(*a);
            EXPECT_EQ(shown(*a, COMPANY_ROW, ENTRY_COL, 11), "BRAVO FUNDS") << picture(*a);
            EXPECT_EQ(a->scr.nextField(), 2);
            EXPECT_EQ(a->keys.beeps(), 1);
            EXPECT_EQ(holdsIn(dir, "PAYTO.DAT"), 0);
        })
        .key(keys::ENTER)
        .type("ALPHA AGAIN")
        .then([&] { EXPECT_EQ(message(*a), centred(CHANGE_TEXT)) << "the warning goes with the next field"; })
        .key(keys::F10);
    UPDPAYCODE(a->st);
    EXPECT_EQ(a->st.REQUEST, Request::Done);
    EXPECT_EQ(companyOnDisk(pos), "ALPHA AGAIN");
    expectNoHolds();
}

TEST_F(PayToForm, ChangeOfARecordAnotherStationDeletedWritesItAnew) {
    const auto pos = addPayTo(1, "ACME FACTORING");
    open(*a, pos, Request::Change);
    a->keys.key(keys::ENTER)
        .type("REVIVED")
        .then([&] {
            b->st.payto.getAt(pos);
            b->st.payto.del();
            ASSERT_EQ(b->st.payto.error(), files::OK);
        })
        .key(keys::F10);
    UPDPAYCODE(a->st);
    EXPECT_EQ(a->st.REQUEST, Request::Done);
    EXPECT_EQ(a->st.payto.records(), 1);
    // The record is sought by its code, because one written anew need not stand at pos.
    a->st.PTO.CODE = 1;
    a->st.payto.get(data::PTO_CODEKEY);
    EXPECT_EQ(a->st.PTO.COMPANY.trimmed(), "REVIVED");
    expectNoHolds();
}

TEST_F(PayToForm, DeleteOfARecordAnotherStationDeletedIsDoneWithoutAMessage) {
    const auto pos = addPayTo(1, "ACME FACTORING");
    // A second record gives a misdirected delete something to hit; the count of 1 below shows that
    // it stayed.
    addPayTo(2, "KEEPS ITS PLACE");
    open(*a, pos, Request::Delete);
    a->keys
        .then([&] {
            b->st.payto.getAt(pos);
            b->st.payto.del();
        })
        .key(keys::ENTER);
    UPDPAYCODE(a->st);
    EXPECT_EQ(a->st.REQUEST, Request::Done);
    EXPECT_EQ(a->st.payto.records(), 1) << "the delete of a vanished record deletes nothing else";
    EXPECT_EQ(a->keys.beeps(), 0);
    // Looks through the displays kept in the history, since a message shown for a moment would be
    // missing from the last one.
    for (const auto& g : a->keys.history())
        for (int r = 1; r <= screen::ROWS; ++r) {
            EXPECT_EQ(g.row(r).find("RECORD NOT FOUND"), std::string::npos);
            EXPECT_EQ(g.row(r).find("Program Stop"), std::string::npos);
        }
    expectNoHolds();
}

struct ConfirmCase {
    const char* name;
    // Played after the confirmation has opened; the last key must close the form, or the script
    // would run out while the form still waits.
    std::vector<int> script;
    bool deleted;
    int beeps;
};

class DeleteConfirmation : public PayToForm, public ::testing::WithParamInterface<ConfirmCase> {};

// A delete opens on field 11 and passes over the entry fields. Leaving without deleting keeps the
// request at Delete, while Done comes with the record gone, so a caller can tell the two apart.
TEST_P(DeleteConfirmation, OpensOnTheConfirmation) {
    const ConfirmCase& c = GetParam();
    const auto pos = addPayTo(1, "ACME FACTORING");
    open(*a, pos, Request::Delete);
    a->keys.then([&] {
        EXPECT_EQ(a->scr.field(), CONFIRM);
        EXPECT_EQ(message(*a), centred(DELETE_TEXT)) << picture(*a);
    });
    for (int k : c.script) a->keys.key(k);
    UPDPAYCODE(a->st);
    EXPECT_EQ(a->st.REQUEST, c.deleted ? Request::Done : Request::Delete);
    EXPECT_EQ(a->st.payto.records(), c.deleted ? 0 : 1);
    EXPECT_EQ(a->keys.beeps(), c.beeps);
    expectNoHolds();
}

// Refused keys beep once each and leave the confirmation open, so two arrows and Enter still
// delete, with two beeps. The letter Y is no answer either.
INSTANTIATE_TEST_SUITE_P(Keys, DeleteConfirmation,
                         ::testing::Values(ConfirmCase{"Enter", {keys::ENTER}, true, 0},
                                           ConfirmCase{"F10", {keys::F10}, true, 0},
                                           ConfirmCase{"Esc", {keys::ESC}, false, 0},
                                           ConfirmCase{"CtrlEsc", {keys::CTRL_ESC}, false, 0},
                                           ConfirmCase{"LetterBeeps", {'Y', keys::ESC}, false, 1},
                                           ConfirmCase{"ArrowsBeep", {keys::UP, keys::DOWN, keys::ENTER}, true, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

struct PromptCase {
    const char* name;
    int key;
    bool saves;  // else it beeps and stays; Enter saves afterwards
};

class SavePromptKeys : public PayToForm, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(SavePromptKeys, OnlyEnterAndF10Save) {
    const PromptCase& c = GetParam();
    const auto pos = addPayTo(1, "ACME FACTORING");
    open(*a, pos, Request::Change);
    a->keys.key(keys::ENTER).type("CHANGED CO");
    // The first Enter moved from field 2 to 3; these six complete fields 3 to 8 and arrive at 9.
    for (int i = 0; i < 6; ++i) a->keys.key(keys::ENTER);  // company .. xzip
    a->keys.then([&] { EXPECT_EQ(a->scr.field(), SAVE_PROMPT); }).key(c.key);
    // A refused key leaves the form open and the disk unchanged, so the script needs a further
    // Enter to save and end.
    if (!c.saves) {
        a->keys
            .then([&] {
                EXPECT_EQ(a->scr.field(), SAVE_PROMPT);
                EXPECT_EQ(a->keys.beeps(), 1);
                EXPECT_EQ(companyOnDisk(pos), "ACME FACTORING");
            })
            .key(keys::ENTER);
    }
    UPDPAYCODE(a->st);
    EXPECT_EQ(a->st.REQUEST, Request::Done);
    EXPECT_EQ(companyOnDisk(pos), "CHANGED CO");
    EXPECT_EQ(a->keys.beeps(), c.saves ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, SavePromptKeys,
                         ::testing::Values(PromptCase{"Enter", keys::ENTER, true}, PromptCase{"F10", keys::F10, true},
                                           PromptCase{"Letter", 'N', false}, PromptCase{"Up", keys::UP, false},
                                           PromptCase{"Down", keys::DOWN, false},
                                           PromptCase{"Right", keys::RIGHT, false},
                                           PromptCase{"PgDn", keys::PGDN, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PayToForm, EscOnTheSavePromptGoesBackToTheLastField) {
    const auto pos = addPayTo(1, "ACME FACTORING");
    open(*a, pos, Request::Change);
    for (int i = 0; i < 7; ++i) a->keys.key(keys::ENTER);
    // Esc steps back from 9 to 8 and keeps the form open; Ctrl-Esc then leaves it with the request
    // still Change.
    a->keys.key(keys::ESC).then([&] { EXPECT_EQ(a->scr.field(), 8); }).key(keys::CTRL_ESC);
    UPDPAYCODE(a->st);
    EXPECT_EQ(a->st.REQUEST, Request::Change);
    EXPECT_EQ(a->keys.beeps(), 0);
}

// "F10 = SAVE AND CONTINUE" at window row 8, column 3: the cursor waits after its text.
TEST_F(PayToForm, TheSavePromptWaitsWithTheCursorAfterIt) {
    const auto pos = addPayTo(1, "ACME FACTORING");
    open(*a, pos, Request::Change);
    for (int i = 0; i < 7; ++i) a->keys.key(keys::ENTER);
    a->keys.then([&] {
        EXPECT_EQ(a->scr.field(), SAVE_PROMPT);
        EXPECT_TRUE(a->keys.cursor().visible) << picture(*a);
        EXPECT_EQ(a->keys.cursor().row, 7 + 8 - 1);
        // The text starts at screen column 21 and is 23 characters long, so it fills columns 21 to
        // 43 and the cursor stands at 44.
        EXPECT_EQ(a->keys.cursor().col, 19 + 3 + 23 - 1);
    });
    a->keys.key(keys::CTRL_ESC);
    UPDPAYCODE(a->st);
}

// The other station holds the record the save needs: the bottom row says so while the save
// waits, and the row as it was comes back once the record is held, whether the other station
// lets it go or its hold times out.
TEST_F(PayToForm, ASaveWaitingForAHeldRecordSaysSoUntilItIsHeld) {
    const std::string waiting = "WAITING FOR A RECORD ANOTHER STATION HOLDS IN PAYTO.DAT";
    struct Case {
        const char* name;
        // The first case has the long timeout, so that the release ends the wait; in the second
        // nobody releases and the short timeout has to end it.
        int lockTimeout;
        bool otherLetsGo;
    } cases[] = {{"the other station lets it go", 60, true}, {"the other station's hold times out", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without new stations the second case could find the waiting text in the history left by
        // the first.
        a = std::make_unique<HeadlessStation>(dir);
        b = std::make_unique<HeadlessStation>(dir);
        // The record count plus one gives code 1, then 2, so the second case does not collide with
        // the first one's record.
        const auto pos = addPayTo(static_cast<int>(a->st.payto.records()) + 1, "ACME FACTORING");
        a->st.env.setLockTimeout(c.lockTimeout);
        b->st.payto.hold();
        b->st.payto.getAt(pos);
        ASSERT_EQ(b->st.payto.error(), files::OK);
        // UPDPAYCODE blocks this thread while it waits, so the release has to come from another
        // one. The delay gives the form time to reach the save and tell of the wait. Nothing else
        // may use b until the join.
        std::thread other;
        if (c.otherLetsGo)
            other = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                b->st.payto.release();
            });
        const std::string bottomBefore = a->keys.row(screen::ROWS);
        open(*a, pos, Request::Change);
        a->keys.key(keys::ENTER).type("FIRST CAPITAL").key(keys::F10);
        UPDPAYCODE(a->st);
        if (other.joinable()) other.join();
        EXPECT_EQ(a->st.REQUEST, Request::Done);
        EXPECT_EQ(companyOnDisk(pos), "FIRST CAPITAL");
        bool told = false;
        for (const screen::Grid& shown : a->keys.history())
            told = told || shown.row(screen::ROWS).find(waiting) != std::string::npos;
        EXPECT_TRUE(told) << "the wait was not told on the bottom row";
        EXPECT_EQ(a->keys.row(screen::ROWS), bottomBefore) << picture(*a);
        expectNoHolds();
    }
}

// The browse has written the placeholder with the next code; the form fills it in.
TEST_F(PayToForm, PlaceholderIsRewrittenWhileTheFormSaysAdded) {
    // The record already exists, so the add has to rewrite it at pos: the count stays 1 although
    // the message speaks of adding.
    const auto pos = addPayTo(1, "");
    open(*a, pos, Request::AddIntoPlaceholder);
    a->keys.then([&] { EXPECT_EQ(message(*a), centred(ADD_TEXT)) << picture(*a); })
        .key(keys::ENTER)
        .type("NEW PAYEE")
        .key(keys::F10);
    UPDPAYCODE(a->st);
    EXPECT_EQ(a->st.REQUEST, Request::Done);
    EXPECT_EQ(a->st.payto.records(), 1);
    EXPECT_EQ(companyOnDisk(pos), "NEW PAYEE");
}

TEST_F(PayToForm, CodeZeroIsRefusedAlsoByF10) {
    const auto pos = addPayTo(1, "");
    open(*a, pos, Request::AddIntoPlaceholder);
    // Code 0 is refused twice, once by Enter and once by F10, which makes the two beeps, and the
    // cursor stays on field 2. Typing 7 replaces it, and the next F10 completes the field and
    // saves in one go.
    a->keys.type("0")
        .key(keys::ENTER)
        .then([&] { EXPECT_EQ(a->scr.nextField(), 2); })
        .key(keys::F10)
        .then([&] {
            EXPECT_EQ(a->scr.nextField(), 2);
            EXPECT_EQ(a->keys.beeps(), 2);
            EXPECT_EQ(companyOnDisk(pos), "");
        })
        .type("7")
        .key(keys::F10);
    UPDPAYCODE(a->st);
    EXPECT_EQ(a->st.REQUEST, Request::Done);
    EXPECT_EQ(a->st.PTO.CODE, 7);
}

// Completing the code field already looks for another record with that code: 1 belongs to FIRST
// and is refused, while 2 is accepted, being the code of the record under edit.
TEST_F(PayToForm, CodeOfAnotherRecordCreatesDuplicateEntry) {
    addPayTo(1, "FIRST");
    const auto pos = addPayTo(2, "");
    open(*a, pos, Request::AddIntoPlaceholder);
    a->keys.type("1")
        .key(keys::ENTER)
        .then([&] {
            EXPECT_EQ(message(*a), centred(DUPLICATE_ENTRY_TEXT)) << picture(*a);
            EXPECT_EQ(a->scr.nextField(), 2);
            EXPECT_EQ(a->keys.beeps(), 1);
        })
        .type("2")
        .key(keys::ENTER)
        .then([&] { EXPECT_EQ(message(*a), centred(ADD_TEXT)); })
        .key(keys::CTRL_ESC);
    UPDPAYCODE(a->st);
    // The form came in with AddIntoPlaceholder; when abandoned it goes back to the caller with a
    // plain Add.
    EXPECT_EQ(a->st.REQUEST, Request::Add) << "left without saving";
}

// The code was free when its field was completed; another station took it before the save.
TEST_F(PayToForm, DuplicateKeyAtSaveShowsTheErrorAndWritesNothing) {
    const auto pos = addPayTo(1, "ACME FACTORING");
    open(*a, pos, Request::Change);
    // Code 5 passes the check on its field, and b takes it only in the step after that, so the
    // duplicate shows up at the save. No hold may remain while the error is on display and the
    // user thinks about another code.
    a->keys.type("5")
        .key(keys::ENTER)
        .then([&] {
            zor::testing::addRecord(b->st.payto, [&] {
                b->st.PTO.CODE = 5;
                b->st.PTO.COMPANY = "TAKEN FIRST";
            });
        })
        .key(keys::F10)
        .then([&] {
            EXPECT_EQ(message(*a), centred("CREATES DUPLICATE KEY")) << picture(*a);
            EXPECT_EQ(a->scr.nextField(), 2);
            EXPECT_EQ(holdsIn(dir, "PAYTO.DAT"), 0);
        })
        .type("6")
        .key(keys::F10);
    UPDPAYCODE(a->st);
    EXPECT_EQ(a->st.REQUEST, Request::Done);
    a->st.PTO.CODE = 6;
    a->st.payto.get(data::PTO_CODEKEY);
    // The position is the original one, so the change rewrote the first record under code 6
    // instead of adding another.
    EXPECT_EQ(a->st.payto.pointer(), pos);
    expectNoHolds();
}

TEST_F(PayToForm, UnexpectedFileErrorGoesToTheStopWindow) {
    const auto pos = addPayTo(1, "ACME FACTORING");
    open(*a, pos, Request::Change);
    a->keys.key(keys::F10)
        .then([&] {
            bool stopped = false;
            for (int r = 1; r <= screen::ROWS; ++r)
                if (a->keys.row(r).find("Program Stop  'FILE IS NOT OPEN'") != std::string::npos) stopped = true;
            EXPECT_TRUE(stopped) << picture(*a);
        })
        .key(keys::ENTER)  // continue
        .then([&] { EXPECT_EQ(a->scr.nextField(), 2); })
        .key(keys::CTRL_ESC);
    // Closed after open() has read the record and before the form runs, so the form has its record
    // to show and F10 is what meets the error.
    a->st.payto.close();
    UPDPAYCODE(a->st);
    EXPECT_EQ(a->st.REQUEST, Request::Change);
    expectNoHolds();
}

TEST_F(PayToForm, EscFromTheFirstFieldLeaves) {
    const auto pos = addPayTo(1, "ACME FACTORING");
    open(*a, pos, Request::Change);
    // No entry field comes before the code, so Esc ends the form here instead of stepping back,
    // and the request stays Change.
    a->keys.type("9").key(keys::ESC);
    UPDPAYCODE(a->st);
    EXPECT_EQ(a->st.REQUEST, Request::Change);
    EXPECT_EQ(companyOnDisk(pos), "ACME FACTORING");
    EXPECT_EQ(a->scr.depth(), 0) << "the form's window goes when it returns";
}

}  // namespace
}  // namespace zor::basefiles::testing
