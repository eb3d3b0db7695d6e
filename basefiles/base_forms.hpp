#pragma once
// The update forms of the base files, each page a declaration on the form engine:
// customers and accounts (UPDACCT), sales agents (UPDAGT), brokerage carriers (UPDBRC,
// BRC2, BRC3), company drivers (UPDDRV, DRV2), trip-lease owner/carriers (UPDTLC, TLC2)
// and trip-lease drivers (UPDTLD). The pages after the first (BRC2, BRC3, DRV2, TLC2) run
// through runPage on their declarations. A browse calls the first page with its request; a
// page that chains calls the next one with Change after its own save. REQUEST is Done on
// return when the page and every page after it were saved or the delete was done.
#include <string>
#include <string_view>
#include <vector>

#include "basefiles/form_page.hpp"

namespace zor::basefiles {

void UPDACCT(station::Station& st);
void UPDAGT(station::Station& st);
void UPDBRC(station::Station& st);
void UPDDRV(station::Station& st);
void UPDTLC(station::Station& st);
void UPDTLD(station::Station& st);

// The declarations the procedures run, on the station's record buffers.
FormPage accountsPage(station::Station& st);
FormPage agentsPage(station::Station& st);
FormPage brokersPage1(station::Station& st);
FormPage brokersPage2(station::Station& st);
FormPage brokersPage3(station::Station& st);
FormPage driversPage1(station::Station& st);
FormPage driversPage2(station::Station& st);
FormPage tlCarriersPage1(station::Station& st);
FormPage tlCarriersPage2(station::Station& st);
FormPage tlDriversPage(station::Station& st);

// The look and the entry formats the base-file pages share.
namespace base_forms {

inline constexpr screen::Attr WINDOW_ATTR = 0x3F;  // bright white on cyan
inline constexpr screen::Attr LABEL_ATTR = 0x31;   // blue on cyan: labels and message line
inline constexpr const char* NEXT_PAGE_PROMPT = "F10 = SAVE AND NEXT PAGE";
inline constexpr const char* LAST_PAGE_PROMPT = "CHECK WORK!  F10 TO SAVE.";

// A page declared by its form, in the common colours; its message line, if it has one, in
// the label colour.
FormPage page(FormPage declared);

// A data field with its label at the page's label column; ":" before a state and "-"
// before a zip+4 stand one column left of the entry.
FormField field(int row, int col, std::string label, screen::Picture picture, screen::Var var,
                std::string_view help = "", Check check = {});
// The expiry date of a document: shown in the expired or due colour, and said on the message
// line when the cursor comes to it, counting `daysAhead` days as due.
FormField expiryDate(int row, int col, std::string label, const screen::Var& var, int daysAhead);
// A two-choice selector between "(" and ")", on the label colour.
FormField choice(int row, int col, std::string label, const screen::Var& var, std::vector<screen::ChoiceItem> items);
// Texts around a two-choice selector.
std::vector<screen::Item> choiceBrackets(int row, int openCol, int closeCol);

// City at (row, col), ":" and state 22 columns right, zip on the next row and "-" and the
// zip+4 six columns right of it.
std::vector<FormField> cityStateZip(int row, int col, const screen::Var& city, const screen::Var& state,
                                    const screen::Var& zip, const screen::Var& xzip);
// Fields in declaration order from groups of fields.
std::vector<FormField> fields(std::initializer_list<std::vector<FormField>> groups);

// The record number of a first page: up to five digits right-aligned, zeros blank.
RecordNumber recordNumber(std::string label, int col, screen::Var var);

screen::Picture number5();          // up to five digits, right-aligned
screen::Picture dollarsAndCents();  // "$999,999.99"

}  // namespace base_forms
}  // namespace zor::basefiles
