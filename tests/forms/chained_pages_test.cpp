// A form of two pages on the pay-to file: page 1 saves and calls page 2 with the Change request;
// a page 2 left unfinished brings the user back to page 1, whose data is saved.
#include "basefiles/form_engine.hpp"
#include "form_fixture.hpp"

using zor::station::Request;

namespace zor::basefiles::testing {
namespace {

FormPage secondPage(station::Station& st) {
    using namespace screen;
    FormPage p;
    p.file = &st.payto;
    p.row = 12;
    p.col = 20;
    p.height = 6;
    p.width = 44;
    p.message = MessageLine{.row = 1, .col = 8};
    p.title = "(Page 2)";
    p.titleCol = 4;
    p.firstRow = 1;
    p.firstCol = 40;
    p.fields = {{.decl = entry(3, 12, pic::text(30), bind(st.PTO.ADDRESS)), .label = "ADDRESS"},
                {.decl = entry(4, 12, pic::text(25), bind(st.PTO.CITY)), .label = "CITY"}};
    p.save = {.text = "CHECK WORK!  F10 TO SAVE.", .row = 5, .col = 3, .saveRow = 5, .saveCol = 30};
    return p;
}

void PAGE2(station::Station& st) { runFormPage(st, secondPage(st)); }

FormPage firstPage(station::Station& st) {
    using namespace screen;
    FormPage p;
    p.file = &st.payto;
    p.row = 3;
    p.col = 10;
    p.height = 7;
    p.width = 44;
    p.message = MessageLine{.row = 1, .col = 8};
    p.title = "(Page 1)";
    p.titleCol = 4;
    p.number = RecordNumber{
        .label = "CODE", .row = 3, .labelCol = 3, .col = 12, .var = bind(st.PTO.CODE), .picture = pic::number("####0")};
    p.firstRow = 1;
    p.firstCol = 40;
    p.fields = {{.decl = entry(4, 12, pic::text(30), bind(st.PTO.COMPANY)), .label = "COMPANY"}};
    p.save = {.text = "F10 = SAVE AND NEXT PAGE", .row = 6, .col = 3, .saveRow = 6, .saveCol = 30};
    p.next = PAGE2;
    return p;
}

void PAGE1(station::Station& st) { runFormPage(st, firstPage(st)); }

// Page 1 stands at row 3, column 10: message at screen row 3, column 17.
std::string page1Message(const HeadlessStation& s) { return s.keys.text(3, 17, MESSAGE_WIDTH); }

class ChainedPages : public TwoStations {
protected:
    std::int32_t placeholder() {
        const auto pos = zor::testing::addRecord(a->st.payto, [&] { a->st.PTO.CODE = 4; });
        a->st.payto.getAt(pos);
        a->st.REQUEST = Request::AddIntoPlaceholder;
        return pos;
    }
    data::PaytoRecord onDisk(std::int32_t pos) {
        b->st.payto.getAt(pos);
        EXPECT_EQ(b->st.payto.error(), files::OK);
        return b->st.PTO;
    }
};

TEST_F(ChainedPages, BothPagesSavedReturnZero) {
    const auto pos = placeholder();
    a->keys.then([&] { EXPECT_EQ(a->keys.text(5, 21, 5), "    4") << "the record number"; })
        .type("ALPHA")
        .key(keys::F10)
        .then([&] {
            EXPECT_EQ(onDisk(pos).COMPANY.trimmed(), "ALPHA") << "page 1 is saved before page 2 opens";
            EXPECT_EQ(a->st.REQUEST, Request::Change);
        })
        .type("1 MAIN ST")
        .key(keys::F10);
    PAGE1(a->st);
    EXPECT_EQ(a->st.REQUEST, Request::Done);
    EXPECT_EQ(onDisk(pos).ADDRESS.trimmed(), "1 MAIN ST");
    EXPECT_EQ(a->st.payto.records(), 1);
    EXPECT_EQ(holdsIn(dir, "PAYTO.DAT"), 0);
}

// The browse deletes the placeholder again when the form does not return 0.
TEST_F(ChainedPages, AddSavedOnPage1AndLeftOnBothPagesIsNotDone) {
    placeholder();
    a->keys.type("ALPHA")
        .key(keys::F10)
        .key(keys::CTRL_ESC)  // page 2
        .then([&] {
            EXPECT_EQ(a->scr.field(), 3) << "back on page 1's save prompt";
            EXPECT_EQ(page1Message(*a), screen::centre(CHANGE_TEXT, MESSAGE_WIDTH)) << picture(*a);
        })
        .key(keys::CTRL_ESC);  // page 1
    PAGE1(a->st);
    EXPECT_NE(a->st.REQUEST, Request::Done);
    EXPECT_EQ(holdsIn(dir, "PAYTO.DAT"), 0);
}

// What was typed on the abandoned page is not saved later, and page 1's next save is not
// taken for another station's change.
TEST_F(ChainedPages, BackOnPage1TheNextSaveSucceedsWithoutThePage2Edits) {
    const auto pos = placeholder();
    a->keys.type("ALPHA")
        .key(keys::F10)
        .type("ABANDONED ADDRESS")
        .key(keys::ENTER)  // into the record buffer
        .key(keys::CTRL_ESC)
        .key(keys::F10)  // page 1 saved again
        .then([&] {
            EXPECT_EQ(a->keys.beeps(), 0) << picture(*a);
            EXPECT_EQ(a->keys.text(14, 31, 17), std::string(17, ' ')) << picture(*a);
        })
        .key(keys::F10);  // page 2 saved as it stands
    PAGE1(a->st);
    EXPECT_EQ(a->st.REQUEST, Request::Done);
    EXPECT_EQ(onDisk(pos).COMPANY.trimmed(), "ALPHA");
    EXPECT_EQ(onDisk(pos).ADDRESS.trimmed(), "");
}

// Another station changes the record while this one is on page 2: back on page 1 the base
// copy is the record as it now stands, so the change check compares with that.
TEST_F(ChainedPages, BackOnPage1TheBaseCopyIsTheRecordAsItStandsNow) {
    const auto pos = placeholder();
    a->keys.type("ALPHA")
        .key(keys::F10)
        .then([&] {
            b->st.payto.getAt(pos);
            b->st.PTO.CITY = "AMES";
            b->st.payto.put();
            ASSERT_EQ(b->st.payto.error(), files::OK);
        })
        .key(keys::CTRL_ESC)
        .key(keys::F10)
        .then([&] { EXPECT_EQ(a->keys.text(15, 31, 4), "AMES") << picture(*a); })
        .key(keys::F10);
    PAGE1(a->st);
    EXPECT_EQ(a->st.REQUEST, Request::Done);
    EXPECT_EQ(a->keys.beeps(), 0);
    EXPECT_EQ(onDisk(pos).CITY.trimmed(), "AMES");
}

TEST_F(ChainedPages, DeleteOnPage1DoesNotChain) {
    const auto pos = placeholder();
    a->st.REQUEST = Request::Delete;
    a->keys.key(keys::ENTER);
    PAGE1(a->st);
    EXPECT_EQ(a->st.REQUEST, Request::Done);
    b->st.payto.getAt(pos);
    EXPECT_EQ(b->st.payto.error(), files::RECORD_NOT_FOUND);
}

}  // namespace
}  // namespace zor::basefiles::testing
