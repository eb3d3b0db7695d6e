// The real item tables of the report menu and the date menu: each item prints its own report.
// Every report runs over empty files to the standard printer (PRN.TXT, made afresh by each
// run), and the title its page header prints tells which report ran.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "menu_fixture.hpp"

namespace zor::testing {
namespace {

using namespace zor::screen;

struct PrintingItem {
    int choice;
    const char* title;
    std::vector<int> thenKeys{};  // what the item asks before it prints
};

// The title line of what the standard printer holds, without its margin and date.
std::string printedTitle(const std::filesystem::path& dir) {
    std::istringstream printed(readFile(dir / "PRN.TXT"));
    for (std::string line; std::getline(printed, line);) {
        std::erase(line, '\r');
        const auto from = line.find_first_not_of(' ');
        if (from == std::string::npos) continue;
        const auto to = line.find("  ", from);
        return line.substr(from, to == std::string::npos ? std::string::npos : to - from);
    }
    return "";
}

void moveBarTo(Headless& keyboard, int choice) {
    keyboard.key(keys::HOME);
    for (int i = 1; i < choice; ++i) keyboard.key(keys::RIGHT);
}

TEST_F(ReportMenusTest, EveryItemOfTheReportMenuPrintsItsReport) {
    // clang-format off
    const std::vector<PrintingItem> items = {
        {1, "ORDERS READY TO BILL ON -"},    {3, "COMPANY DRIVER AND OWNER OPERATOR LIST"},
        {6, "TRIP LEASE CARRIER LIST"},      {9, "TRIP LEASE DRIVER LIST"},
        {11, "CUSTOMERS AND ACCOUNTS LIST"}, {12, "BROKERAGE CARRIER LIST"},
        {14, "TL RATE REPORT BY SHIPPER"},   {15, "SALES AGENT LIST"},
        {16, "EXPIRING DOCUMENTS", {keys::ENTER}}, {17, "LTL RATE REPORT BY SHIPPER"},
    };
    // clang-format on
    for (const PrintingItem& item : items) {
        moveBarTo(keys(), item.choice);
        keys().key(keys::ENTER);
        for (int k : item.thenKeys) keys().key(k);
        keys().then([&] { EXPECT_EQ(printedTitle(dir.path()), item.title) << "choice " << item.choice; });
    }
    keys().key(keys::CTRL_ESC);
    reports::REPORTMENU(st, env());
    EXPECT_EQ(keys().pending(), 0u);
}

TEST_F(ReportMenusTest, EveryItemOfTheDateMenuPrintsItsReport) {
    const std::vector<PrintingItem> items = {
        {1, "DATE RANGE REVENUE REPORT"},    {2, "SHIPPER ACTIVITY REPORT"},  {3, "BILLTO ACTIVITY REPORT"},
        {4, "CONSIGNEE ACTIVITY REPORT"},    {5, "AGENT COMMISSION REPORT"},  {6, "BROKERAGE SETTLEMENT REPORT"},
        {7, "TRIP LEASE SETTLEMENT REPORT"}, {8, "DRIVER SETTLEMENT REPORT"},
    };
    // Past both dates to the menu, whose bar starts on its first item.
    keys().keys({keys::ENTER, keys::ENTER});
    int bar = 1;
    for (const PrintingItem& item : items) {
        for (; bar < item.choice; ++bar) keys().key(keys::DOWN);
        keys().key(keys::ENTER);
        keys().then([&] { EXPECT_EQ(printedTitle(dir.path()), item.title) << "choice " << item.choice; });
    }
    keys().key(keys::CTRL_ESC);
    reports::DATEMENU(st, env());
    EXPECT_EQ(keys().pending(), 0u);
}

}  // namespace
}  // namespace zor::testing
