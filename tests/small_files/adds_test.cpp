// Adding through the browses: labels and trailer types open their form on a cleared buffer
// and write nothing before it saves; a text already in the file is stored again; the pay-to
// company gets the next code as a placeholder that an abandoned add removes again.
#include "small_files_fixture.hpp"

namespace zor::basefiles::testing {
namespace {

// One row of the parameter table. The browse is held as a function, which the tests call for its
// declaration and texts() compares to tell which file is meant.
struct PlainAdd {
    const char* name;
    const BrowseDecl& (*decl)();
    SmallFiles::Adder add;
    std::vector<int> save;  // the keys after the typed text that save it: Enter alone on a label
};

class PlainAdds : public SmallFiles, public ::testing::WithParamInterface<PlainAdd> {
protected:
    // Reads through the second station, so a record counts only once it is visible outside the
    // station under test. Whatever is not SHOWLABEL is read as trailer types, so a browse on a
    // third file would need its own branch here.
    std::vector<std::string> texts() const {
        return GetParam().decl == SHOWLABEL_BROWSE ? labelsOnDisk() : trailerTypesOnDisk();
    }
    // This only queues keys. Nothing is typed until runBrowse() starts reading the script.
    void typeAndSave(std::string_view text) {
        keys.type(text);
        for (int k : GetParam().save) keys.key(k);
    }
};

TEST_P(PlainAdds, WriteNothingBeforeTheFormSavesAndShowTheNewRecord) {
    const PlainAdd& m = GetParam();
    const BrowseDecl& d = m.decl();
    m.add(*this, 0, "PAPER");
    m.add(*this, 0, "ZINC");
    // Depth 2 is the form over the browse. The file still holds just PAPER and ZINC at that
    // moment, so opening the form wrote nothing.
    keys.key(keys::INS).then([&] {
        EXPECT_EQ(scr.depth(), 2) << "the form" << picture();
        EXPECT_EQ(texts().size(), 2u) << "no placeholder";
    });
    typeAndSave("LUMBER");
    keys.then([&] {
            EXPECT_EQ(scr.depth(), 1) << picture();
            EXPECT_EQ(listed(d), (std::vector<std::string>{"LUMBER", "PAPER", "ZINC"}));
            // LUMBER sorts before PAPER, so the bar has to move to row 1 to stand on the record
            // just saved.
            EXPECT_EQ(bar(d), 1) << "on the new one";
        })
        .key(keys::CTRL_ESC);
    runBrowse(st, d);
    EXPECT_EQ(texts(), (std::vector<std::string>{"LUMBER", "PAPER", "ZINC"}));
    EXPECT_EQ(keys.beeps(), 0);
    EXPECT_EQ(holds(), 0);
}

TEST_P(PlainAdds, ATextAlreadyInTheFileIsStoredAgainAndListedTwice) {
    const PlainAdd& m = GetParam();
    const BrowseDecl& d = m.decl();
    m.add(*this, 0, "PAPER");
    m.add(*this, 0, "ZINC");
    keys.key(keys::INS);
    typeAndSave("PAPER");
    keys.then([&] {
            EXPECT_EQ(scr.depth(), 1) << picture();
            EXPECT_EQ(listed(d), (std::vector<std::string>{"PAPER", "PAPER", "ZINC"}));
            // The two PAPER rows look the same, so the bar is what tells them apart: the older
            // record is on row 1 and the new one follows it on row 2.
            EXPECT_EQ(bar(d), 2) << "on the new one, after the older equal text";
        })
        .key(keys::CTRL_ESC);
    runBrowse(st, d);
    EXPECT_EQ(texts(), (std::vector<std::string>{"PAPER", "PAPER", "ZINC"}));
    EXPECT_EQ(holds(), 0);
}

TEST_P(PlainAdds, AnAbandonedAddLeavesTheFileAndTheListAsTheyWere) {
    const PlainAdd& m = GetParam();
    const BrowseDecl& d = m.decl();
    // One record keeps the browse open after an abandoned add. With an empty file it would leave
    // by itself, and the second round of the loop would have no list to return to.
    m.add(*this, 0, "PAPER");
    for (int leave : {keys::CTRL_ESC, keys::ESC}) {
        keys.key(keys::INS).type("LUMBER").key(leave);
        keys.then([&] {
            EXPECT_EQ(scr.depth(), 1) << picture();
            EXPECT_EQ(listed(d), (std::vector<std::string>{"PAPER"}));
        });
    }
    keys.key(keys::CTRL_ESC);
    runBrowse(st, d);
    EXPECT_EQ(keys.pending(), 0u);
    EXPECT_EQ(texts(), (std::vector<std::string>{"PAPER"}));
    EXPECT_EQ(holds(), 0);
}

TEST_P(PlainAdds, AnEmptyFileGoesStraightIntoAnAddAndLeavesWhenItIsAbandoned) {
    // The one Ctrl-Esc is meant for the form. With no record to show, the browse needs no key of
    // its own to leave.
    keys.then([&] { EXPECT_EQ(scr.depth(), 2) << "the form at once" << picture(); }).key(keys::CTRL_ESC);
    runBrowse(st, GetParam().decl());
    EXPECT_EQ(keys.pending(), 0u) << "the browse left by itself";
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(holds(), 0);
}

TEST_P(PlainAdds, AnEmptyFileShowsTheFirstRecordOnceItIsSaved) {
    const BrowseDecl& d = GetParam().decl();
    // No Ins is queued first: on an empty file the form is already open, so the first characters
    // typed go into it.
    typeAndSave("LUMBER");
    keys.then([&] {
            EXPECT_EQ(scr.depth(), 1) << picture();
            EXPECT_EQ(listed(d), (std::vector<std::string>{"LUMBER"}));
            EXPECT_EQ(bar(d), 1);
        })
        .key(keys::CTRL_ESC);
    runBrowse(st, d);
    EXPECT_EQ(texts(), (std::vector<std::string>{"LUMBER"}));
    EXPECT_EQ(holds(), 0);
}

// A trailer type takes a second Enter to save where a label takes one. The last argument turns
// each name into part of the test's name, so names must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Members, PlainAdds,
    ::testing::Values(PlainAdd{"SHOWLABEL", SHOWLABEL_BROWSE, &SmallFiles::addLabel, {keys::ENTER}},
                      PlainAdd{"SHOTRLR", SHOTRLR_BROWSE, &SmallFiles::addTrailerType, {keys::ENTER, keys::ENTER}}),
    [](const auto& param) { return std::string(param.param.name); });

// The pay-to form's code field, at its fixed place.
constexpr int CODE_ROW = 3, CODE_COL = 12;

TEST_F(SmallFiles, FirstPayToCompanyGetsCodeOneAndCodeZeroIsRefused) {
    keys.then([&] {
            EXPECT_EQ(scr.depth(), 2) << "an empty file goes straight into an add" << picture();
            EXPECT_EQ(at(CODE_ROW, CODE_COL, 5), "    1");
            // The placeholder is a record with its code set and its company blank, hence "1 " with
            // nothing after the blank.
            EXPECT_EQ(payTosOnDisk(), (std::vector<std::string>{"1 "})) << "the placeholder";
        })
        .type("0")
        .key(keys::ENTER)
        .then([&] {
            EXPECT_EQ(scr.nextField(), 2) << "zero is refused";
            EXPECT_EQ(keys.beeps(), 1);
        })
        .type("1")
        .key(keys::ENTER)
        .type("FIRST BANK OF AMES")
        .key(keys::F10)
        .then([&] {
            EXPECT_EQ(scr.depth(), 1) << picture();
            // Column 0 is the code. Without that argument listed() would read the company column.
            EXPECT_EQ(listed(SHOPAYCODE_BROWSE(), 0), (std::vector<std::string>{"    1"}));
        })
        .key(keys::INS)
        .then([&] { EXPECT_EQ(at(CODE_ROW, CODE_COL, 5), "    2") << "the next code"; })
        .key(keys::CTRL_ESC)
        .then([&] {
            EXPECT_EQ(scr.depth(), 1);
            EXPECT_EQ(payTosOnDisk(), (std::vector<std::string>{"1 FIRST BANK OF AMES"})) << "placeholder removed";
        })
        .key(keys::CTRL_ESC);
    SHOPAYCODE(st);
    EXPECT_EQ(keys.pending(), 0u);
    EXPECT_EQ(holds(), 0);
}

TEST_F(SmallFiles, AbandonedFirstPayToLeavesAnEmptyFileAndTheBrowse) {
    // This single key abandons the form, which removes the placeholder. The file is then empty
    // again and the browse ends too.
    keys.key(keys::CTRL_ESC);
    SHOPAYCODE(st);
    EXPECT_EQ(keys.pending(), 0u);
    EXPECT_TRUE(payTosOnDisk().empty());
    EXPECT_EQ(holds(), 0);
}

// With codes 4 and 17 the offer is 18, neither the first gap (5) nor the number of records plus
// one (3). The first Enter accepts the offered code as it stands.
TEST_F(SmallFiles, NextPayToCodeIsTheHighestPlusOne) {
    payTo(4, "AMES CREDIT UNION");
    payTo(17, "ZENITH FACTORING");
    keys.key(keys::INS)
        .then([&] { EXPECT_EQ(at(CODE_ROW, CODE_COL, 5), "   18") << picture(); })
        .key(keys::ENTER)
        .type("MIDWEST FACTORS")
        .key(keys::F10)
        .then([&] {
            EXPECT_EQ(listed(SHOPAYCODE_BROWSE()),
                      (std::vector<std::string>{"AMES CREDIT UNION", "MIDWEST FACTORS", "ZENITH FACTORING"}));
            // The list is in company order, so MIDWEST FACTORS stands on row 2. The check on disk
            // below reads in code order, where the same record comes last.
            EXPECT_EQ(bar(SHOPAYCODE_BROWSE()), 2) << "on the new one";
        })
        .key(keys::CTRL_ESC);
    SHOPAYCODE(st);
    EXPECT_EQ(payTosOnDisk(),
              (std::vector<std::string>{"4 AMES CREDIT UNION", "17 ZENITH FACTORING", "18 MIDWEST FACTORS"}));
    EXPECT_EQ(holds(), 0);
}

}  // namespace
}  // namespace zor::basefiles::testing
