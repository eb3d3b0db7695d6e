// Every page of the base-file forms against its declared layout: window place and size,
// message line, title, label areas, vertical line, record number, each field at its row and
// column with its label, format and help topic, the save prompt, the save field and the
// delete confirmation, and the page that follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "basefiles/base_forms.hpp"
#include "basefiles/form_engine.hpp"
#include "services/screen/keys.hpp"
#include "support/station_fixture.hpp"

using zor::station::Request;

namespace zor::basefiles::testing {
namespace {

namespace keys = screen::keys;
using Kind = screen::Picture::Kind;

// How a field should be shaped. Kind decides which of the other members are compared: the items
// for a choice, the mask and width for the rest.
struct Format {
    Kind kind;
    std::string mask;  // Number, Date, Phone
    int width;
    std::vector<screen::ChoiceItem> items{};
};

// A text field has no mask, and its mask is compared with the empty string all the same, so one
// that gained a mask would fail.
Format text(int n) { return {Kind::Text, "", n}; }
// In the masked formats that follow, the width is the length of the mask, punctuation included: 8
// for the date and 14 for the phone number.
const Format DATE{Kind::Date, "#0/00/00", 8};
const Format ZIP{Kind::Number, "00000", 5};
const Format ZIP4{Kind::Number, "0000", 4};
const Format PHONE{Kind::Phone, "(###) ###-####", 14};
const Format NUMBER5{Kind::Number, "####0", 5};
const Format COUNT{Kind::Number, "#,##0", 5};
const Format DOLLARS{Kind::Number, "$##,###,##0", 11};
const Format CENTS{Kind::Number, "$###,##0.00", 11};
// The width stays 0 and is not compared, because each item of a choice carries its own column.
Format choice(std::vector<screen::ChoiceItem> items) { return {Kind::Choice, "", 0, std::move(items)}; }

// Numbers start at 2, after the hidden first field. Row and column are counted within the window,
// from 1. An empty help topic is compared too, so a field that gained one would fail.
struct FieldRow {
    int no, row, col;
    std::string label;
    Format format;
    std::string help;
};

// A rectangle of the window in the label colour, with its first and last rows and columns both
// included.
struct AreaRow {
    int fromRow, toRow, fromCol, toCol;
};

// The expected look of one page. Values are given by position in the table below, so a new member
// has to be added at the same place in each row.
struct PageRow {
    std::string name;
    PageProc proc;
    // Builds the page's declaration for a station. The test needs it only for the page that
    // follows, which cannot be seen on the screen.
    FormPage (*decl)(station::Station&);
    int row, col, height, width;
    int messageCol;  // 0: none
    std::string title;
    int titleCol;
    // The column where the ordinary labels start. The ":" and "-" between two entries do not use
    // it; they stand just before their own field.
    int labelCol;
    std::vector<AreaRow> labelAreas;
    int lineCol, lineFrom, lineTo;
    // Empty on the second and third pages, which show no record number and whose setNumber is
    // null.
    std::string numberLabel;  // first pages
    int numberCol;
    // Puts a number into the record buffer before the page opens. Lambdas without captures convert
    // to this plain function pointer.
    void (*setNumber)(station::Station&, int);
    int firstRow, firstCol;                          // the hidden first field; 0: not fixed
    std::vector<std::pair<int, std::string>> marks;  // further texts: column, text on choice rows
    // Applies to the entries of marks together, so the brackets round a choice must stand on one
    // row. It is not used when marks is empty.
    int marksRow;
    std::vector<FieldRow> fields;
    std::string prompt;
    int promptRow, promptCol, saveRow, saveCol;
    // Null on the last page of a form. Otherwise it is the procedure of the following page,
    // compared by address.
    PageProc next;
};

// On each page the save field stands directly after the prompt: this text has 24 characters, so a
// prompt at column 4 puts the save field at column 28.
const std::string NEXT = "F10 = SAVE AND NEXT PAGE";
// With 25 characters, a prompt at column 5 puts the save field at column 30.
const std::string LAST = "CHECK WORK!  F10 TO SAVE.";

// Builds the table anew on each call. Rows of one form stand in page order, and the procedure that
// ends a row is that of the next page. Coordinates are those of the window except for the first
// pair, which places the window on the screen.
std::vector<PageRow> pages() {
    // clang-format off
    return {
        {"UPDACCT", UPDACCT, accountsPage, 2, 17, 24, 45, 9, "CUSTOMERS / ACCOUNTS FORM", 11, 4,
         {{4, 23, 5, 16}, {8, 8, 23, 31}}, 17, 4, 22, "ACCT Code", 18,
         [](station::Station& st, int n) { st.ACC.ACCTCODE = static_cast<std::int16_t>(n); }, 0, 0,
         {{24, "("}, {31, ")"}}, 8,
         {{2, 5, 18, "Agent Code", NUMBER5, "c1"},
          {3, 6, 18, "Setup Date", DATE, "act1"},
          {4, 7, 18, "Trailer Reqd", text(8), "help44"},
          {5, 8, 18, "Call List", choice({{"NO", 25}, {"YES", 28}}), ""},
          {6, 9, 18, "Credit Limit", CENTS, ""},
          {7, 10, 18, "Company", text(25), ""},
          {8, 11, 18, "Address", text(25), ""},
          {9, 12, 18, "City", text(20), ""},
          {10, 12, 40, ":", text(2), ""},
          {11, 13, 18, "Zip", ZIP, "zipcode1"},
          {12, 13, 24, "-", ZIP4, ""},
          {13, 15, 18, "Name1", text(18), ""},
          {14, 16, 18, "Title1", text(7), ""},
          {15, 17, 18, "Phone 1", PHONE, "act2"},
          {16, 18, 18, "Name2", text(18), ""},
          {17, 19, 18, "Title2", text(7), ""},
          {18, 20, 18, "Phone2", PHONE, "act3"},
          {19, 21, 18, "FAX ##", PHONE, ""},
          {20, 22, 18, "Product", text(25), "38"}},
         LAST, 23, 5, 23, 30, nullptr},

        {"UPDAGT", UPDAGT, agentsPage, 2, 18, 23, 46, 9, "(Page 1)    SALES AGENT FORM", 4, 4,
         {{4, 22, 4, 16}}, 17, 4, 21, "Agent Code", 19,
         [](station::Station& st, int n) { st.AGT.AGTCODE = static_cast<std::int16_t>(n); }, 0, 0, {}, 0,
         {{2, 5, 19, "Setup Date", DATE, "act1"},
          {3, 6, 19, "Status", text(5), "help42"},
          {4, 7, 19, "Name", text(25), ""},
          {5, 8, 19, "Address", text(25), ""},
          {6, 9, 19, "City", text(20), ""},
          {7, 9, 41, ":", text(2), ""},
          {8, 10, 19, "Zip", ZIP, "zipcode1"},
          {9, 10, 25, "-", ZIP4, ""},
          {10, 12, 19, "Pay Name", text(25), ""},
          {11, 13, 19, "Address", text(25), ""},
          {12, 14, 19, "City", text(20), ""},
          {13, 14, 41, ":", text(2), ""},
          {14, 15, 19, "Zip", ZIP, "zipcode1"},
          {15, 15, 25, "-", ZIP4, ""},
          {16, 16, 19, "Phone 1", PHONE, ""},
          {17, 17, 19, "Phone 2", PHONE, ""},
          {18, 18, 19, "Fax ##", PHONE, ""},
          {19, 19, 19, "Name 2", text(18), ""},
          {20, 21, 19, "FED ID SS", text(15), ""}},
         LAST, 22, 4, 22, 29, nullptr},

        {"UPDBRC", UPDBRC, brokersPage1, 2, 1, 22, 44, 8, "(Page 1)    BROKERAGE CARRIER FORM", 4, 4,
         {{4, 21, 4, 14}}, 16, 4, 20, "BRK Carrier", 17,
         [](station::Station& st, int n) { st.BRC.BRKCODE = static_cast<std::int16_t>(n); }, 0, 0, {}, 0,
         {{2, 5, 17, "Setup Date", DATE, "act1"},
          {3, 6, 17, "Status", text(5), "help42"},
          {4, 7, 17, "Company", text(25), ""},
          {5, 8, 17, "Address", text(25), ""},
          {6, 9, 17, "City", text(20), ""},
          {7, 9, 39, ":", text(2), ""},
          {8, 10, 17, "Zip", ZIP, "zipcode1"},
          {9, 10, 23, "-", ZIP4, ""},
          {10, 12, 17, "Name  1", text(18), ""},
          {11, 13, 17, "Title 1", text(7), ""},
          {12, 14, 17, "Phone 1", PHONE, ""},
          {13, 15, 17, "Phone 2", PHONE, ""},
          {14, 16, 17, "Phone 3", PHONE, ""},
          {15, 17, 17, "Phone 4", PHONE, ""},
          {16, 19, 17, "Trlr Specs", text(9), "help41"},
          {17, 20, 17, "** Locator", text(12), "36"}},
         NEXT, 21, 4, 21, 28, runPage<brokersPage2>},

        {"BRC2", runPage<brokersPage2>, brokersPage2, 3, 21, 20, 44, 8, "(Page 2)       BROKERAGE CARRIER FORM", 3, 3,
         {{4, 19, 3, 16}, {12, 12, 25, 35}}, 17, 4, 18, "", 0, nullptr, 1, 38, {{25, "("}, {35, ")"}}, 12,
         {{2, 4, 18, "Pay Company", text(25), ""},
          {3, 5, 18, "Address", text(25), ""},
          {4, 6, 18, "City", text(20), ""},
          {5, 6, 40, ":", text(2), ""},
          {6, 7, 18, "Zip", ZIP, "zipcode1"},
          {7, 7, 24, "-", ZIP4, ""},
          {8, 8, 18, "Name2", text(18), ""},
          {9, 9, 18, "Title", text(7), ""},
          {10, 11, 18, "Serv Area", text(15), ""},
          {11, 12, 18, "Authority", choice({{"CONT", 26}, {"COMM", 31}}), ""},
          {12, 13, 18, "Num Units", COUNT, ""},
          {13, 15, 18, "Cargo Ins Co.", text(20), ""},
          {14, 16, 18, "Cargo Cov Amt", DOLLARS, ""},
          {15, 17, 18, "Cargo Policy", text(15), ""},
          {16, 18, 18, "Cargo X Date", DATE, ""}},
         NEXT, 19, 3, 19, 27, runPage<brokersPage3>},

        {"BRC3", runPage<brokersPage3>, brokersPage3, 10, 39, 14, 40, 6, "(Page 3)      BROKERAGE CARRIER FORM", 3, 3,
         {{4, 13, 3, 16}, {10, 10, 24, 31}}, 18, 4, 12, "", 0, nullptr, 1, 36, {{24, "("}, {31, ")"}}, 10,
         {{2, 4, 19, "Liab Company", text(20), ""},
          {3, 5, 19, "Liab Policy", text(15), ""},
          {4, 6, 19, "Liab Amt", DOLLARS, ""},
          {5, 7, 19, "Liab X Date", DATE, ""},
          {6, 9, 19, "Fed ID Number", text(12), ""},
          {7, 10, 19, "Cont In File", choice({{"YES", 25}, {"NO", 29}}), ""},
          {8, 11, 19, "ICC MC Number", text(6), ""},
          {9, 12, 19, "Fax Number", PHONE, ""}},
         LAST, 13, 3, 13, 28, nullptr},

        {"UPDDRV", UPDDRV, driversPage1, 2, 9, 23, 44, 8, "(Page 1)     COMPANY DRIVER FORM", 5, 4,
         {{4, 22, 5, 14}, {4, 21, 4, 4}}, 16, 4, 21, "Driver", 17,
         [](station::Station& st, int n) { st.DRV.DRVCODE = static_cast<std::int16_t>(n); }, 0, 0, {}, 0,
         {{2, 5, 17, "Setup Date", DATE, "act1"},
          {3, 6, 17, "Status", text(5), "help42"},
          {4, 8, 17, "Name", text(25), ""},
          {5, 9, 17, "Address", text(25), ""},
          {6, 10, 17, "City", text(20), ""},
          {7, 10, 39, ":", text(2), ""},
          {8, 11, 17, "Zip", ZIP, "zipcode1"},
          {9, 11, 23, "-", ZIP4, ""},
          {10, 13, 17, "Pay Name", text(25), ""},
          {11, 14, 17, "Address", text(25), ""},
          {12, 15, 17, "City", text(20), ""},
          {13, 15, 39, ":", text(2), ""},
          {14, 16, 17, "Zip", ZIP, "zipcode1"},
          {15, 16, 23, "-", ZIP4, ""},
          {16, 18, 17, "Phone1", PHONE, ""},
          {17, 19, 17, "Phone2", PHONE, ""},
          {18, 20, 17, "Name2", text(18), ""},
          {19, 21, 17, "Trlr Spec", text(9), "help41"}},
         NEXT, 22, 5, 22, 29, runPage<driversPage2>},

        {"DRV2", runPage<driversPage2>, driversPage2, 6, 39, 14, 37, 5, "(Page 2)    COMPANY DRIVER FORM", 3, 3,
         {{4, 13, 3, 13}}, 15, 4, 12, "", 0, nullptr, 1, 35, {}, 0,
         {{2, 4, 16, "Insur Co", text(20), ""},
          {3, 5, 16, "Insur Amt", DOLLARS, ""},
          {4, 6, 16, "Ins Policy", text(15), ""},
          {5, 7, 16, "Ins X Date", DATE, ""},
          {6, 8, 16, "Fed ID SS", text(15), ""},
          {7, 9, 16, "LIC X Date", DATE, ""},
          {8, 10, 16, "DOT X Date", DATE, ""},
          {9, 11, 16, "Phys X Date", DATE, ""},
          {10, 12, 16, "Test X Date", DATE, ""}},
         LAST, 13, 3, 13, 28, nullptr},

        {"UPDTLC", UPDTLC, tlCarriersPage1, 3, 9, 21, 43, 7, "(Page 1)   TL OWNER/CARRIER FORM", 4, 4,
         {{4, 20, 4, 15}}, 15, 4, 19, "TL Carrier", 16,
         [](station::Station& st, int n) { st.TLC.TLCCODE = static_cast<std::int16_t>(n); }, 0, 0, {}, 0,
         {{2, 5, 16, "Status", text(5), "help42"},
          {3, 6, 16, "Setup Date", DATE, "act1"},
          {4, 8, 16, "Company", text(25), ""},
          {5, 9, 16, "Address", text(25), ""},
          {6, 10, 16, "City", text(20), ""},
          {7, 10, 38, ":", text(2), ""},
          {8, 11, 16, "Zip", ZIP, "zipcode1"},
          {9, 11, 22, "-", ZIP4, ""},
          {10, 13, 16, "Pay To", text(25), ""},
          {11, 14, 16, "Address", text(25), ""},
          {12, 15, 16, "City", text(20), ""},
          {13, 15, 38, ":", text(2), ""},
          {14, 16, 16, "Zip", ZIP, "zipcode1"},
          {15, 16, 22, "-", ZIP4, ""},
          {16, 18, 16, "Trlr Spec", text(9), "help41"},
          {17, 19, 16, "** Locator", text(12), "35"}},
         NEXT, 20, 4, 20, 28, runPage<tlCarriersPage2>},

        {"TLC2", runPage<tlCarriersPage2>, tlCarriersPage2, 3, 35, 20, 36, 0, "(Page 2)  TLC OWNER/CARRIER", 5, 4,
         {{4, 18, 4, 15}, {15, 15, 22, 32}, {19, 19, 4, 4}}, 15, 4, 18, "", 0, nullptr, 18, 13,
         {{22, "("}, {32, ")"}}, 15,
         {{2, 4, 16, "Phone1", PHONE, ""},
          {3, 5, 16, "Phone2", PHONE, ""},
          {4, 6, 16, "Phone3", PHONE, ""},
          {5, 7, 16, "FAX ##", PHONE, ""},
          {6, 9, 16, "Name1", text(18), ""},
          {7, 10, 16, "Title1", text(7), ""},
          {8, 11, 16, "Name2", text(18), ""},
          {9, 12, 16, "Title2", text(7), ""},
          {10, 14, 16, "Serv Area", text(15), ""},
          {11, 15, 16, "Authority", choice({{"CONT", 23}, {"COMM", 28}}), ""},
          {12, 16, 16, "Num Units", COUNT, ""},
          {13, 17, 16, "ICC MC ##", text(6), ""},
          {14, 18, 16, "FID SS ##", text(12), ""}},
         LAST, 19, 4, 19, 29, nullptr},

        {"UPDTLD", UPDTLD, tlDriversPage, 2, 16, 23, 44, 8, "TRIPLEASE DRIVER FORM", 12, 4,
         {{4, 22, 4, 15}}, 16, 4, 21, "TL Driver", 17,
         [](station::Station& st, int n) { st.TLD.TLDCODE = static_cast<std::int16_t>(n); }, 0, 0, {}, 0,
         {{2, 5, 17, "TL Carrier", NUMBER5, "c1"},
          {3, 6, 17, "Setup Date", DATE, "act1"},
          {4, 8, 17, "Name", text(25), ""},
          {5, 9, 17, "Address", text(25), ""},
          {6, 10, 17, "City", text(20), ""},
          {7, 10, 39, ":", text(2), ""},
          {8, 11, 17, "Zip", ZIP, "zipcode1"},
          {9, 11, 23, "-", ZIP4, ""},
          {10, 13, 17, "Phone1", PHONE, ""},
          {11, 14, 17, "Phone2", PHONE, ""},
          {12, 15, 17, "Trailer Spec", text(9), "help41"},
          {13, 16, 17, "Status", text(5), "help42"},
          {14, 17, 17, "SS #", text(15), ""},
          {15, 18, 17, "LIC X Date", DATE, ""},
          {16, 19, 17, "DOT X Date", DATE, ""},
          {17, 20, 17, "Phys X Date", DATE, ""},
          {18, 21, 17, "Test X Date", DATE, ""}},
         LAST, 22, 4, 22, 29, nullptr},
    };
    // clang-format on
}

// Single-line box characters as code page 437 bytes, compared directly with the cells of the
// screen.
constexpr std::uint8_t VLINE = 0xB3, HLINE = 0xC4, TOP_LEFT = 0xDA, BOTTOM_RIGHT = 0xD9;

// What the page shows in add mode, checked while it waits on its first data field.
void checkShownPage(const PageRow& p, const screen::Screen& scr, const screen::Headless& out) {
    // These three turn window positions into screen positions. In a window at 2, 17, row 4 and
    // column 18 become screen row 5 and column 34.
    auto at = [&](int r, int c, int n) { return out.text(p.row + r - 1, p.col + c - 1, n); };
    auto attr = [&](int r, int c) { return out.attr(p.row + r - 1, p.col + c - 1); };
    auto ch = [&](int r, int c) { return out.ch(p.row + r - 1, p.col + c - 1); };

    // The helpers above work from the declared place, so if the window is elsewhere these two
    // checks fail first and explain the failures after them.
    EXPECT_EQ(scr.windowRow(), p.row);
    EXPECT_EQ(scr.windowCol(), p.col);
    EXPECT_EQ(ch(1, 1), TOP_LEFT);
    // The bottom right corner is found at its declared place only if height and width are both
    // right.
    EXPECT_EQ(ch(p.height, p.width), BOTTOM_RIGHT) << "window size";
    // One cell in from the corner, so the colour is that of the window's inside and not of its
    // frame.
    EXPECT_EQ(attr(p.height - 1, p.width - 1), 0x3F) << "window colour";

    if (p.messageCol) {
        // The text is centred in a fixed width, so the blanks around it are compared as well.
        EXPECT_EQ(at(1, p.messageCol, MESSAGE_WIDTH), screen::centre(ADD_TEXT, MESSAGE_WIDTH));
        EXPECT_EQ(attr(1, p.messageCol), 0x31);
        // The cell before the message must still be the top border; otherwise the message starts
        // too far left.
        EXPECT_EQ(ch(1, p.messageCol - 1), HLINE) << "the message starts at its column";
    } else {
        // Without a message the border has to run unbroken from column 2 to the column before the
        // right corner.
        for (int c = 2; c < p.width; ++c) EXPECT_EQ(ch(1, c), HLINE) << "no message line, column " << c;
    }
    EXPECT_EQ(at(2, p.titleCol, static_cast<int>(p.title.size())), p.title);
    // A blank just before the title shows that the text begins at this column and is not the tail
    // of a longer one.
    EXPECT_EQ(ch(2, p.titleCol - 1), ' ');

    for (int r = p.lineFrom; r <= p.lineTo; ++r) EXPECT_EQ(ch(r, p.lineCol), VLINE) << "line at row " << r;
    // The cells above and below the line must be something else, which fixes its length and not
    // only its presence.
    EXPECT_NE(ch(p.lineFrom - 1, p.lineCol), VLINE);
    EXPECT_NE(ch(p.lineTo + 1, p.lineCol), VLINE);

    // The label colour, except where the save prompt or a choice item is drawn over it.
    std::set<std::pair<int, int>> drawnOver;
    // Cells of the prompt and the choice items have colours of their own. They are collected
    // first, so the area check can skip them and still test the cells around them.
    for (int c = 0; c < static_cast<int>(p.prompt.size()); ++c) drawnOver.insert({p.promptRow, p.promptCol + c});
    for (const FieldRow& f : p.fields)
        for (const auto& item : f.format.items)
            for (int c = 0; c < static_cast<int>(item.text.size()); ++c) drawnOver.insert({f.row, item.col + c});
    for (const AreaRow& a : p.labelAreas) {
        for (int r = a.fromRow; r <= a.toRow; ++r)
            for (int c = a.fromCol; c <= a.toCol; ++c)
                if (!drawnOver.contains({r, c})) {
                    EXPECT_EQ(attr(r, c), 0x31) << "label area at " << r << ", " << c;
                }
        // Looks at the cell to the right of the area's first row. If it lies in another area it
        // has the label colour by right, and the check that the area ends there would fail
        // wrongly. On the driver form the one-column area at column 4 touches the one that starts
        // at column 5.
        const bool nextToAnother = std::any_of(p.labelAreas.begin(), p.labelAreas.end(), [&](const AreaRow& b) {
            return b.fromRow <= a.fromRow && a.fromRow <= b.toRow && b.fromCol <= a.toCol + 1 && a.toCol + 1 <= b.toCol;
        });
        if (!nextToAnother) {
            // Only the first row is tried: an area ending at column 16 must have another colour at
            // column 17.
            EXPECT_NE(attr(a.fromRow, a.toCol + 1), 0x31) << "label area ends at column " << a.toCol;
        }
    }

    if (!p.numberLabel.empty()) {
        EXPECT_EQ(at(4, 4, static_cast<int>(p.numberLabel.size())), p.numberLabel);
        // The number 123 set by the test is right-aligned in five columns, so two blanks come
        // first.
        EXPECT_EQ(at(4, p.numberCol, 5), "  123") << "record number";
    }
    for (const auto& [col, mark] : p.marks) EXPECT_EQ(at(p.marksRow, col, 1), mark);

    // The four extra fields are the hidden first field, the save prompt, the save field and the
    // delete confirmation: 19 data fields make 23. The assertion leaves the function on a
    // mismatch, before fields are asked for by number.
    ASSERT_EQ(scr.fields(), static_cast<int>(p.fields.size()) + 4);
    const screen::FieldDecl& first = scr.fieldDecl(1);
    EXPECT_EQ(first.kind, screen::FieldDecl::Kind::Hidden);
    // Pages with no fixed place for the hidden field have 0 here and skip the comparison.
    if (p.firstRow) {
        EXPECT_EQ(first.row, p.firstRow);
        EXPECT_EQ(first.col, p.firstCol);
    }
    // Compares the declaration of each data field, then the label and choice texts as they stand
    // on the screen.
    for (const FieldRow& f : p.fields) {
        SCOPED_TRACE("field " + std::to_string(f.no) + " " + f.label);
        const screen::FieldDecl& d = scr.fieldDecl(f.no);
        EXPECT_EQ(d.kind, screen::FieldDecl::Kind::Entry);
        EXPECT_EQ(d.row, f.row);
        EXPECT_EQ(d.col, f.col);
        EXPECT_EQ(d.help, f.help);
        EXPECT_EQ(d.picture.kind, f.format.kind);
        if (f.format.kind == Kind::Choice) {
            // The loop below indexes both lists by the same number, so a difference in length has
            // to stop the check here.
            ASSERT_EQ(d.picture.items.size(), f.format.items.size());
            for (std::size_t i = 0; i < f.format.items.size(); ++i) {
                EXPECT_EQ(d.picture.items[i].text, f.format.items[i].text);
                EXPECT_EQ(d.picture.items[i].col, f.format.items[i].col);
                // The declared column is not enough: the item must also be drawn there in the
                // running page.
                EXPECT_EQ(at(f.row, f.format.items[i].col, static_cast<int>(f.format.items[i].text.size())),
                          f.format.items[i].text);
            }
        } else {
            EXPECT_EQ(d.picture.mask.text(), f.format.mask);
            EXPECT_EQ(d.picture.width, f.format.width);
        }
        const bool mark = f.label == ":" || f.label == "-";
        // A ":" or "-" stands one column before its field: a state at column 40 has its colon at
        // column 39.
        const int labelCol = mark ? f.col - 1 : p.labelCol;
        EXPECT_EQ(at(f.row, labelCol, static_cast<int>(f.label.size())), f.label);
        // Column 1 is the frame, so a label at column 2 would have no blank before it. Marks are
        // left out because an entry may end right before them: a zip at columns 18 to 22 is
        // followed by the dash at 23.
        if (labelCol > 2 && !mark) {
            EXPECT_EQ(ch(f.row, labelCol - 1), ' ') << "the label starts at its column";
        }
    }

    // Data fields are numbered from 2, so the last is the count plus 1 and the prompt the count
    // plus 2: 21 for the 19 fields of the customer form. The save field and the confirmation come
    // next.
    const int n = static_cast<int>(p.fields.size()) + 2;
    const screen::FieldDecl& prompt = scr.fieldDecl(n);
    EXPECT_EQ(prompt.kind, screen::FieldDecl::Kind::Prompt);
    EXPECT_EQ(prompt.prompt, p.prompt);
    EXPECT_EQ(prompt.row, p.promptRow);
    EXPECT_EQ(prompt.col, p.promptCol);
    EXPECT_EQ(at(p.promptRow, p.promptCol, static_cast<int>(p.prompt.size())), p.prompt);
    const screen::FieldDecl& save = scr.fieldDecl(n + 1);
    const screen::FieldDecl& confirm = scr.fieldDecl(n + 2);
    EXPECT_EQ(save.kind, screen::FieldDecl::Kind::Hidden);
    EXPECT_EQ(confirm.kind, screen::FieldDecl::Kind::Prompt);
    // The confirmation has no text on a page opened for an add, though it is declared there and
    // shares the place of the save field.
    EXPECT_EQ(confirm.prompt, "");
    EXPECT_EQ(std::pair(save.row, save.col), std::pair(p.saveRow, p.saveCol));
    EXPECT_EQ(std::pair(confirm.row, confirm.col), std::pair(p.saveRow, p.saveCol));
}

TEST(BaseFormPages, ShowTheirFixedTextsAndFieldsWhereDeclared) {
    // One directory serves all the pages, since each is left with Ctrl-Esc and nothing is saved.
    // The station is made new for each page, so record buffers do not carry over.
    zor::testing::DataDir dir;
    for (const PageRow& p : pages()) {
        SCOPED_TRACE(p.name);
        zor::testing::HeadlessStation s(dir);
        // Later pages have no function here, and calling through the null pointer would crash.
        if (p.setNumber) {
            p.setNumber(s.st, 123);
        }
        s.st.REQUEST = Request::Add;
        // Set at the end of the queued check. If the page returned without running it, no
        // expectation could fail, and only this flag would tell.
        bool shown = false;
        s.keys
            .then([&] {
                checkShownPage(p, s.scr, s.keys);
                shown = true;
            })
            .key(keys::CTRL_ESC);
        // Runs the page, and with it the check queued above. The callback refers to locals of this
        // loop body, which are still alive during the call.
        p.proc(s.st);
        EXPECT_TRUE(shown);
        EXPECT_EQ(s.st.REQUEST, Request::Add) << "left with Ctrl-Esc: not done";
        EXPECT_EQ(s.scr.depth(), 0);
        // Function pointers are compared, so the last page of a form must have null and not merely
        // a page that does nothing.
        EXPECT_EQ(p.decl(s.st).next, p.next) << "the page that follows";
    }
}

}  // namespace
}  // namespace zor::basefiles::testing
