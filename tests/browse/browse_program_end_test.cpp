// The program ends while the add form is open (Esc in the stop window, a signal, an error
// nothing handles): the placeholder record of the add goes as the call unwinds, whatever the
// form had done to it, and no hold stays behind.
#include <functional>
#include <ostream>
#include <stdexcept>

#include "browse_fixture.hpp"
#include "support/holds_in.hpp"

using zor::station::Request;

namespace zor::basefiles::testing {
namespace {

struct EndCase {
    const char* name;
    int accountsBefore;  // 0: the first visit of the empty list goes straight into the add
    std::function<void(station::Station&)> formThenEnd;  // what the form does before the end
    bool escInStopWindow;                                // the script holds the Esc the stop window takes
    int status;  // of the ProgramExit that goes on past the browse; 0: another exception
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

void saveName(station::Station& s) {
    s.ACC.COMPANY = "PAGE ONE SAVED";
    s.accounts.put();
    ASSERT_EQ(s.accounts.error(), files::OK) << s.accounts.errorText();
}

const EndCase CASES[] = {
    {"StopWindowEscOnTheBlankPlaceholder", 3, [](station::Station& s) { s.screen().stop("OPERATOR ENDS THE PROGRAM"); },
     true, 1},
    {"SignalWhileTheEmptyFileIsAdded", 0, [](station::Station&) { throw screen::ProgramExit{129}; }, false, 129},
    {"FirstPageOfAChainedAddSaved", 3,
     [](station::Station& s) {
         saveName(s);
         throw screen::ProgramExit{143};
     },
     false, 143},
    {"FormHoldsThePlaceholder", 3,
     [](station::Station& s) {
         s.accounts.hold();
         s.accounts.getAt(s.accounts.pointer());
         ASSERT_EQ(s.accounts.error(), files::OK);
         throw screen::ProgramExit{1};
     },
     false, 1},
    {"ErrorNothingHandles", 3, [](station::Station&) { throw std::runtime_error("out of memory"); }, false, 0},
};

class ProgramEndsInTheAddForm : public BrowseTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ProgramEndsInTheAddForm, LeavesNoPlaceholderAndNoHold) {
    const EndCase& c = GetParam();
    accounts(numbered("N", c.accountsBefore));
    int formCalls = 0;
    decl.form = [&](station::Station& s) {
        ++formCalls;
        EXPECT_EQ(s.REQUEST, Request::AddIntoPlaceholder);
        EXPECT_EQ(s.accounts.records(), c.accountsBefore + 1) << "the placeholder is on disk";
        c.formThenEnd(s);
    };
    if (c.accountsBefore > 0) keys.key(keys::INS);
    if (c.escInStopWindow) keys.key(keys::ESC);

    int endedWith = -1;
    try {
        run();
    } catch (const screen::ProgramExit& e) {
        endedWith = e.status;
    } catch (const std::runtime_error&) {
        endedWith = 0;
    }
    EXPECT_EQ(endedWith, c.status) << "the ending goes on past the browse as it was";
    EXPECT_EQ(formCalls, 1);

    HeadlessStation other(dir);  // what every other station sees now
    EXPECT_EQ(other.st.accounts.records(), c.accountsBefore);
    other.st.accounts.set(data::ACC_CODEKEY);
    other.st.accounts.previous();
    if (c.accountsBefore == 0) {
        EXPECT_EQ(other.st.accounts.error(), files::RECORD_NOT_FOUND);
    } else {
        EXPECT_EQ(other.st.ACC.ACCTCODE, c.accountsBefore) << "the new number is free again";
    }
    EXPECT_EQ(zor::testing::holdsIn(dir, "ACCOUNTS.DAT"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramEndsInTheAddForm, ::testing::ValuesIn(CASES),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace zor::basefiles::testing
