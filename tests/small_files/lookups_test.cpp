// The label and trailer-type browses as the lookups of the customer form: a text that is not
// in the list opens the browse beside its field (below it when it fits, else above it), on
// the first text not below the typed one; Enter picks; an empty list first offers an add.
#include "basefiles/base_forms.hpp"
#include "small_files_fixture.hpp"

using zor::station::Request;

namespace zor::basefiles::testing {
namespace {

struct FieldLookup {
    const char* name;
    const BrowseDecl& (*decl)();
    SmallFiles::Adder add;
    int enters;    // Enter presses from the form's first data field to this one
    int row, col;  // the field in the customer form's window
    bool below;    // whether the lookup fits below the field
    std::vector<std::string> texts;
    std::string typed, first;  // the first text not below the typed one
    std::string (*field)(const station::Station&);
};

class FormLookups : public SmallFiles, public ::testing::WithParamInterface<FieldLookup> {
protected:
    int formRow = 0, formCol = 0;
    // An add on the customer form, with the cursor brought to the field and `typed` entered.
    void typeIntoField(const FieldLookup& m) {
        st.accounts.clear();
        st.REQUEST = Request::Add;
        keys.then([&] {
            formRow = scr.windowRow();
            formCol = scr.windowCol();
        });
        for (int i = 0; i < m.enters; ++i) keys.key(keys::ENTER);
        keys.type(m.typed).key(keys::ENTER);
    }
};

TEST_P(FormLookups, ATextNotInTheListOpensTheBrowseBesideItsFieldOnTheNextText) {
    const FieldLookup& m = GetParam();
    const BrowseDecl& d = m.decl();
    for (const std::string& t : m.texts) m.add(*this, 0, t);
    typeIntoField(m);
    keys.then([&] {
            ASSERT_EQ(scr.depth(), 2) << "the lookup" << picture();
            const int fieldRow = formRow + m.row - 1;
            EXPECT_EQ(scr.windowRow(), m.below ? fieldRow + 1 : fieldRow - d.window.height);
            EXPECT_EQ(scr.windowCol(), formCol + m.col - 1);
            ASSERT_GT(bar(d), 0);
            EXPECT_EQ(listed(d).at(static_cast<std::size_t>(bar(d) - 1)), m.first);
        })
        .key(keys::ENTER)
        .then([&] {
            EXPECT_EQ(scr.depth(), 1);
            EXPECT_EQ(m.field(st), m.first) << "picked";
            EXPECT_EQ(st.REQUEST, Request::Add) << "the form keeps its mode";
        })
        .key(keys::CTRL_ESC);
    UPDACCT(st);
    EXPECT_EQ(holds(), 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Fields, FormLookups,
    ::testing::Values(
        FieldLookup{"TrailerRequired", SHOTRLR_BROWSE, &SmallFiles::addTrailerType, 2, 7, 18, true,
                    {"VAN53", "FLATBED", "REEFER53"}, "LOWBOY", "REEFER53",
                    [](const station::Station& s) { return s.ACC.TRAILERREQD.trimmed(); }},
        FieldLookup{"Product", SHOWLABEL_BROWSE, &SmallFiles::addLabel, 18, 22, 18, false,
                    {"ZINC", "APPLES", "PAPER", "MACHINE PARTS"}, "MACHINERY", "PAPER",
                    [](const station::Station& s) { return s.ACC.PRODUCT.trimmed(); }}),
    [](const auto& param) { return std::string(param.param.name); });

// With no labels yet, the lookup's first visit of the bar opens the label form.
// clang-format on
class EmptyLabelLookup : public SmallFiles {
protected:
    static constexpr int PRODUCT_ENTERS = 18, PRODUCT_FIELD = 20;
    void typeProduct(std::string_view typed, int completingKey = keys::ENTER) {
        st.accounts.clear();
        st.REQUEST = Request::Add;
        for (int i = 0; i < PRODUCT_ENTERS; ++i) keys.key(keys::ENTER);
        keys.type(typed).key(completingKey);
        keys.then([&] { EXPECT_EQ(scr.depth(), 3) << "the label form over the lookup" << picture(); });
    }
};

TEST_F(EmptyLabelLookup, ALabelAddedThereCanBePicked) {
    typeProduct("MACHINERY");
    keys.type("MACHINERY")
        .key(keys::ENTER)
        .then([&] {
            EXPECT_EQ(scr.depth(), 2) << picture();
            EXPECT_EQ(listed(SHOWLABEL_BROWSE()), (std::vector<std::string>{"MACHINERY"}));
        })
        .key(keys::ENTER)
        .then([&] {
            EXPECT_EQ(scr.depth(), 1);
            EXPECT_EQ(st.ACC.PRODUCT.trimmed(), "MACHINERY");
            EXPECT_EQ(scr.nextField(), PRODUCT_FIELD + 1);
        })
        .key(keys::CTRL_ESC);
    UPDACCT(st);
    EXPECT_EQ(labelsOnDisk(), (std::vector<std::string>{"MACHINERY"}));
    EXPECT_EQ(holds(), 0);
}

// The check runs whatever key completed the field: an Esc that moved back off the product
// must not also be taken as the Esc that leaves the label form.
TEST_F(EmptyLabelLookup, LeftBackwardsTheLabelFormStillWaits) {
    typeProduct("MACHINERY", keys::ESC);
    keys.type("MACHINERY")
        .key(keys::ENTER)
        .then([&] { EXPECT_EQ(listed(SHOWLABEL_BROWSE()), (std::vector<std::string>{"MACHINERY"})); })
        .key(keys::ENTER)
        .then([&] { EXPECT_EQ(st.ACC.PRODUCT.trimmed(), "MACHINERY"); })
        .key(keys::CTRL_ESC);
    UPDACCT(st);
    EXPECT_EQ(labelsOnDisk(), (std::vector<std::string>{"MACHINERY"}));
}

TEST_F(EmptyLabelLookup, NothingAddedPicksNothing) {
    typeProduct("MACHINERY");
    keys.key(keys::CTRL_ESC)
        .then([&] {
            EXPECT_EQ(scr.depth(), 1) << "the lookup returned by itself" << picture();
            EXPECT_EQ(scr.nextField(), PRODUCT_FIELD) << "the cursor stays on the product";
            EXPECT_EQ(st.REQUEST, Request::Add);
        })
        .key(keys::CTRL_ESC);
    UPDACCT(st);
    EXPECT_TRUE(labelsOnDisk().empty());
    EXPECT_EQ(holds(), 0);
}

}  // namespace
}  // namespace zor::basefiles::testing
