// The base files menu: its cells as drawn, and how it is left and how its items run.
#include <array>

#include "basefiles/basemenu.hpp"
#include "program_start_fixture.hpp"
#include "services/screen/cp437.hpp"

namespace zor::station::testing {
namespace {

using namespace zor::screen;
using basefiles::BaseMenuItem;

// The menu items are free functions with nothing but the station passed in, so they leave their
// numbers here; the fixture's constructor empties it for each test.
std::vector<int> g_calls;
// The number makes a separate function for each item, so g_calls tells which items ran and in what
// order.
template <int N>
void item(Station& st) {
    g_calls.push_back(N);
    // A browse of its own over the menu, left with Ctrl-Esc.
    int picked = 0;
    // Covers screen rows 5 to 14 and columns 11 to 50, so it lies over part of the menu box and
    // part of the shaded background. Both must come back when it closes.
    WindowDecl d;
    d.row = 5;
    d.col = 11;
    d.height = 10;
    d.width = 40;
    d.attr = 0x17;
    d.fields = {hidden(1, 1), hidden(1, 1), list(3, 2, 5, 30, bind(picked))};
    Window w(st.screen(), d);
    // Field 3 is the list, after the two hidden fields. Ctrl-Esc is alerted before accept starts
    // waiting, so that the key can end it; the window then goes with its scope.
    st.screen().select(3);
    st.screen().alert(keys::CTRL_ESC);
    st.screen().accept();
}

// clang-format off
const std::array<BaseMenuItem, 11> RECORDING_ITEMS = {{
    {"Labels & Descriptions", item<1>}, {"Customers & Accounts", item<2>}, {"Pay To Company File", item<3>},
    {"Trip Lease Drivers", item<4>},    {"Trip Lease Carriers", item<5>},  {"Brokerage Carriers", item<6>},
    {"Update Trailer Types", item<7>},  {"Sales & Agents", item<8>},       {"Company Drivers", item<9>},
    {"Rate Data File", item<10>},       {"Exit Base Files", nullptr},
}};
// clang-format on

class BaseMenuTest : public ::testing::Test {
protected:
    BaseMenuTest() : env(std::filesystem::temp_directory_path(), zor::testing::FIXTURE_PASSWORD), st(env) {
        st.scr = &scr;
        g_calls.clear();
    }
    // Keys left over mean that the menu ended earlier than the script expected, so this check
    // belongs to each scripted run.
    void run() {
        basefiles::BASEMENU(st, RECORDING_ITEMS);
        EXPECT_EQ(keys.pending(), 0u) << keys.dump();
    }

    // The order matters: the screen is built on keys and the station on env, and members are
    // destroyed in reverse, so the station goes before what it refers to.
    Headless keys;
    Screen scr{keys};
    files::FileEnv env;
    Station st;
};

TEST_F(BaseMenuTest, DrawsTheMenuScreenCellByCell) {
    // Positions here are screen cells, not window cells, and the checks run while the menu waits
    // for its next key.
    keys.then([&] {
            const Headless& k = keys;
            auto ch = [&](int r, int c) { return k.ch(r, c); };
            auto at = [&](int r, int c) { return k.attr(r, c); };
            EXPECT_EQ(k.text(1, 6, 70), "F1=Help, Navigation Keys To Select, ENTER or F10=Accept, CTRL-ESC=Exit")
                << k.dump();
            for (int c : {1, 5, 6, 76, 80}) EXPECT_EQ(at(1, c), 0x17) << c;
            for (int c : {1, 40, 80}) EXPECT_EQ(at(25, c), 0x17) << c;
            // Background shade, with the light shadow above and left of the box.
            for (auto [r, c] : {std::pair{2, 1}, {24, 80}, {5, 29}, {5, 57}, {22, 30}, {23, 31}, {6, 59}}) {
                EXPECT_EQ(ch(r, c), cp437::MEDIUM_SHADE) << r << "," << c;
                EXPECT_EQ(at(r, c), 0x37) << r << "," << c;
            }
            for (auto [r, c] : {std::pair{5, 30}, {5, 56}, {6, 30}, {21, 30}}) {
                EXPECT_EQ(ch(r, c), cp437::LIGHT_SHADE) << r << "," << c;
                EXPECT_EQ(at(r, c), 0x07) << r << "," << c;
            }
            // The box, rows 6 to 22 and columns 31 to 58.
            EXPECT_EQ(ch(6, 31), 0xDA);
            EXPECT_EQ(ch(6, 58), 0xBF);
            EXPECT_EQ(ch(22, 31), 0xC0);
            EXPECT_EQ(ch(22, 58), 0xD9);
            EXPECT_EQ(ch(14, 31), 0xB3);
            EXPECT_EQ(ch(6, 45), 0xC4);
            EXPECT_EQ(at(14, 58), 0x71);
            EXPECT_EQ(at(15, 40), 0x71);
            // The title field is 18 cells wide, columns 37 to 54, with its trailing blanks in the
            // title colour too; column 55 is plain box again.
            EXPECT_EQ(k.text(7, 37, 18), "BASE FILES MENU   ");
            EXPECT_EQ(at(7, 37), 0x74);
            EXPECT_EQ(at(7, 54), 0x74);
            EXPECT_EQ(at(7, 55), 0x71);
            // The two rules fill columns 34 to 54 and stop short of the frame, with a blank at
            // either end.
            for (int r : {8, 20}) {
                EXPECT_EQ(k.text(r, 34, 21), std::string(21, '\xC4')) << r;
                EXPECT_EQ(ch(r, 33), ' ');
                EXPECT_EQ(ch(r, 55), ' ');
            }
            const char* items[] = {"Labels & Descriptions", "Customers & Accounts", "Pay To Company File",
                                   "Trip Lease Drivers",    "Trip Lease Carriers",  "Brokerage Carriers",
                                   "Update Trailer Types",  "Sales & Agents",       "Company Drivers",
                                   "Rate Data File",        "Exit Base Files"};
            // Item i, counted from 0, stands on row 9 + i, so the eleven fill rows 9 to 19 between
            // the rules on 8 and 20.
            for (int i = 0; i < 11; ++i)
                EXPECT_EQ(k.text(9 + i, 34, static_cast<int>(std::strlen(items[i]))), items[i]);
            EXPECT_EQ(at(10, 34), 0x71);
            EXPECT_NE(at(9, 34), 0x71);  // the bar is on the first item
            EXPECT_EQ(k.text(21, 36, 6), "Select");
            EXPECT_EQ(ch(21, 43), cp437::ARROW_DOWN);
            EXPECT_EQ(ch(21, 44), cp437::ARROW_UP);
            EXPECT_EQ(k.text(21, 45, 9), ", <Enter>");
            EXPECT_EQ(at(21, 35), 0x74);
            EXPECT_EQ(at(21, 53), 0x74);
            EXPECT_EQ(at(21, 34), 0x71);
            EXPECT_FALSE(k.cursor().visible);
        })
        .key(keys::CTRL_ESC);
    run();
}

// A key script and the numbers of the items it should run, in order; an empty list means that the
// menu ends without running one.
struct Leaving {
    const char* name;
    std::vector<int> keys;
    std::vector<int> calls;
};

// A class of its own, so that the plain TEST_F cases can use BaseMenuTest without a parameter.
class BaseMenuKeys : public BaseMenuTest, public ::testing::WithParamInterface<Leaving> {};

TEST_P(BaseMenuKeys, EndTheMenu) {
    for (int k : GetParam().keys) keys.key(k);
    run();
    EXPECT_EQ(g_calls, GetParam().calls);
    EXPECT_EQ(scr.depth(), 0);
}

// Puts n Down keys ahead of the given ones. The bar starts on item 1, so downs(3, ...) acts on
// item 4 and downs(10, ...) on the eleventh, the exit.
std::vector<int> downs(int n, std::vector<int> then) {
    std::vector<int> out(static_cast<std::size_t>(n), keys::DOWN);
    out.insert(out.end(), then.begin(), then.end());
    return out;
}

// Where an item runs, the first Ctrl-Esc leaves the item's own window and the key after it acts on
// the menu again. The letter r reaches item 10, the one text that starts with R. In
// OneAfterAnother a single Down leads from item 1 to 2, because the bar stayed where it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, BaseMenuKeys,
    ::testing::Values(Leaving{"Esc", {keys::ESC}, {}}, Leaving{"CtrlEsc", {keys::CTRL_ESC}, {}},
                      Leaving{"F12", {keys::F12}, {}}, Leaving{"ExitItem", downs(10, {keys::ENTER}), {}},
                      Leaving{"ExitItemByF10", downs(10, {keys::F10}), {}},
                      Leaving{"EnterRunsTheItem", downs(3, {keys::ENTER, keys::CTRL_ESC, keys::ESC}), {4}},
                      Leaving{"F10RunsTheItemUnderTheBar", downs(1, {keys::F10, keys::CTRL_ESC, keys::CTRL_ESC}), {2}},
                      Leaving{"LetterJumps", {'r', keys::ENTER, keys::CTRL_ESC, keys::ESC}, {10}},
                      Leaving{"OneAfterAnother",
                              {keys::ENTER, keys::CTRL_ESC, keys::DOWN, keys::ENTER, keys::CTRL_ESC, keys::ESC},
                              {1, 2}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(BaseMenuTest, BackFromAnItemTheBarStaysOnIt) {
    keys.keys({keys::DOWN, keys::DOWN, keys::DOWN, keys::DOWN, keys::ENTER, keys::CTRL_ESC})
        .then([&] {
            // Four Downs put the bar on the fifth item, row 13; it spans columns 34 to 54, and the
            // first item has lost it.
            EXPECT_EQ(keys.attr(13, 34), 0x1F) << keys.dump();
            EXPECT_EQ(keys.attr(13, 54), 0x1F);
            EXPECT_EQ(keys.attr(9, 34), 0x71);
            // Row 10, columns 11 to 29, was under the item's window but lies left of the menu's
            // shadow, so the background shade must show there again.
            EXPECT_EQ(keys.text(10, 11, 19), std::string(19, '\xB1')) << "the item's window is gone";
        })
        .keys({keys::ENTER, keys::CTRL_ESC, keys::CTRL_ESC});
    run();
    // The second Enter runs item 5 without any further move of the bar.
    EXPECT_EQ(g_calls, (std::vector<int>{5, 5}));
}

TEST_F(BaseMenuTest, ItemsWithoutAProcedureComeStraightBack) {
    basefiles::BaseMenuItem none[11];
    // Keeps the texts but takes away the procedures, so Enter and F10 on the second item have
    // nothing to call and the menu must stay open until Esc.
    for (int i = 0; i < 11; ++i) none[i] = {RECORDING_ITEMS[static_cast<std::size_t>(i)].text, nullptr};
    keys.keys({keys::DOWN, keys::ENTER, keys::F10}).then([&] { EXPECT_EQ(keys.attr(10, 34), 0x1F); }).key(keys::ESC);
    basefiles::BASEMENU(st, none);
    EXPECT_EQ(keys.pending(), 0u);
    EXPECT_EQ(basefiles::BASEMENU_ITEMS.size(), 11u);
    EXPECT_EQ(basefiles::BASEMENU_ITEMS.back().text, "Exit Base Files");
}

}  // namespace
}  // namespace zor::station::testing
