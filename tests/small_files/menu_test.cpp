// The base files menu's items 1, 3 and 7 open the label, pay-to and trailer-type browses.
#include "basefiles/basemenu.hpp"
#include "small_files_fixture.hpp"

namespace zor::basefiles::testing {
namespace {

TEST_F(SmallFiles, MenuItemsOpenTheirBrowses) {
    // An empty file would send each browse straight into an add: one record in each.
    label("DRY GOODS");
    payTo(1, "FIRST BANK OF AMES");
    trailerType("REEFER53");
    struct Item {
        int choice;
        const char* title;
        int titleRow, titleCol;
    };
    int under = 1;  // the menu bar stays on the item last used
    for (const Item& it :
         {Item{1, "LABELS AND DESCRIPTIONS", 2, 5}, Item{3, "PAY TO COMPANY", 2, 31}, Item{7, "TRAILER TYPE", 2, 3}}) {
        for (; under < it.choice; ++under) keys.key(keys::DOWN);
        keys.key(keys::ENTER).then([&, it] {
            EXPECT_EQ(scr.depth(), 2) << it.title << picture();
            EXPECT_EQ(at(it.titleRow, it.titleCol, static_cast<int>(std::string(it.title).size())), it.title);
        });
        keys.key(keys::CTRL_ESC);
    }
    keys.key(keys::CTRL_ESC);
    BASEMENU(st);
    EXPECT_EQ(keys.pending(), 0u);
}

}  // namespace
}  // namespace zor::basefiles::testing
