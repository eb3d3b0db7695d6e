// The label and trailer-type forms: Enter on the label saves at once, the trailer type goes
// through its save prompt, and a text already in the file is stored again.
#include "basefiles/form_small_files.hpp"
#include "form_fixture.hpp"

using zor::station::Request;

namespace zor::basefiles::testing {
namespace {

// Entries are typed at station a and, for the most part, checked through station b, so a passing
// listing shows what reached the shared files and not just what a's own record holds.
class SmallForms : public TwoStations {
protected:
    // The whole key script, the text and then each key in after, has to be queued before form
    // runs, because the form takes its input from it. Request::Done afterwards is the sign that
    // the form saved.
    void addThrough(void (*form)(station::Station&), files::DataFile& file, std::string_view text,
                    std::initializer_list<int> after) {
        file.clear();
        a->st.REQUEST = Request::Add;
        a->keys.type(text);
        for (int k : after) a->keys.key(k);
        form(a->st);
        EXPECT_EQ(a->st.REQUEST, Request::Done) << text;
    }
    // Walks the file from the start and lets text pick the value out of the record that next() has
    // just read, so text must read from the same station that file belongs to. Any error ends the
    // loop, not only the end of the file, so a failed read shows up as a shorter list.
    static std::vector<std::string> listed(files::DataFile& file, const std::function<std::string()>& text) {
        std::vector<std::string> out;
        file.set(0);
        for (file.next(); file.error() == files::OK; file.next()) out.push_back(text());
        return out;
    }
};

TEST_F(SmallForms, EnterOnTheLabelSavesAtOnceAndATextIsStoredAgain) {
    addThrough(UPDLABEL, a->st.labels, "STEEL COILS", {keys::ENTER});
    addThrough(UPDLABEL, a->st.labels, "Steel coils", {keys::ENTER});
    // No beep means that neither text was refused, although the two differ only in letter case.
    EXPECT_EQ(a->keys.beeps(), 0);
    EXPECT_EQ(listed(b->st.labels, [&] { return b->st.LAB.LABEL.trimmed(); }),
              (std::vector<std::string>{"STEEL COILS", "Steel coils"}));
}

TEST_F(SmallForms, LabelFormShowsNoSavePromptAndDeletesOnConfirmation) {
    addThrough(UPDLABEL, a->st.labels, "LUMBER", {keys::ENTER});
    a->st.labels.set(0);
    a->st.labels.next();
    a->st.REQUEST = Request::Delete;
    // This check runs while the form waits for its confirmation, just before the Enter that
    // carries out the delete.
    a->keys.then([&] { EXPECT_EQ(a->scr.field(), 4) << picture(*a); }).key(keys::ENTER);
    UPDLABEL(a->st);
    EXPECT_EQ(a->st.REQUEST, Request::Done);
    EXPECT_EQ(b->st.labels.records(), 0);
    EXPECT_EQ(holdsIn(dir, "LABELS.DAT"), 0);
}

TEST_F(SmallForms, TrailerTypeGoesThroughItsSavePrompt) {
    a->st.trailerTypes.clear();
    a->st.REQUEST = Request::Add;
    a->keys.type("FLATBED")
        .key(keys::ENTER)
        .then([&] {
            EXPECT_EQ(a->scr.field(), 3);
            EXPECT_EQ(b->st.trailerTypes.records(), 0);
        })
        .key(keys::ENTER);
    UPDTRLRTYP(a->st);
    EXPECT_EQ(a->st.REQUEST, Request::Done);
    // F10 straight after the text saves without the second Enter used above, and the same text
    // gives a second record.
    addThrough(UPDTRLRTYP, a->st.trailerTypes, "FLATBED", {keys::F10});
    EXPECT_EQ(listed(b->st.trailerTypes, [&] { return b->st.TTY.TRLRTYPE.trimmed(); }),
              (std::vector<std::string>{"FLATBED", "FLATBED"}));
}

// A blank label or trailer type would be kept in no key, so no list could show or delete it.
TEST_F(SmallForms, ABlankTextIsRefusedAndNothingIsWritten) {
    struct Case {
        void (*form)(station::Station&);
        files::DataFile* file;
    };
    for (const Case& c : {Case{UPDLABEL, &a->st.labels}, Case{UPDTRLRTYP, &a->st.trailerTypes}}) {
        c.file->clear();
        a->st.REQUEST = Request::Add;
        // Beeps add up over both forms on the same station, so each round compares with the count
        // at its own start.
        const int beepsBefore = a->keys.beeps();
        a->keys.key(keys::ENTER)
            .then([&] {
                EXPECT_EQ(a->keys.beeps(), beepsBefore + 1);
                EXPECT_EQ(a->scr.field(), 2) << picture(*a);
            })
            .key(keys::CTRL_ESC);
        c.form(a->st);
        // Leaving with Ctrl-Esc keeps the request at Add; only a save would have turned it into
        // Done.
        EXPECT_EQ(a->st.REQUEST, Request::Add);
        EXPECT_EQ(c.file->records(), 0);
    }
}

}  // namespace
}  // namespace zor::basefiles::testing
