#pragma once
// A page of an update form declared as data: its window, message line, title, label area,
// fields with their masks, help topics and completion checks, its save prompt and the page
// that follows it. One engine (form_engine.hpp) runs every page.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/files/data_file.hpp"
#include "services/screen/window_decl.hpp"
#include "station/station.hpp"

namespace zor::basefiles {

// What a completion check sees: the station and the number of the field just completed.
// A check that refuses may set `field` to the field the cursor is to go to instead.
struct CheckContext {
    station::Station& st;
    int field;
    screen::Screen& screen() const { return st.screen(); }
};

// Runs each time its field is completed, whatever key ended it, and when the F10 replay
// passes the field. False keeps the cursor on the field (and stops the replay).
using Check = std::function<bool(CheckContext&)>;

struct FormField {
    screen::FieldDecl decl{};  // the entry: row, column, picture, variable, help topic
    std::string label{};       // on the same row; empty: none
    int labelCol = 0;          // 0: the page's label column
    Check check{};             // empty: none
    // What the message line says while the cursor is on the field; "" (or none) keeps the
    // page's own text there.
    std::function<std::string()> messageOnEntry{};
};

// The 30-column message line of the forms (row 1 is the top frame line).
struct MessageLine {
    int row = 1;
    int col = 1;
    screen::Attr attr = 0x31;
};

// First pages show the record number beside the label of the number.
struct RecordNumber {
    std::string label{};
    int row = 4;
    int labelCol = 4;
    int col = 1;
    screen::Var var{};
    screen::Picture picture{};
};

struct SavePrompt {
    std::string text{};  // empty: no prompt, completing the last data field saves at once
    int row = 1, col = 1;
    int saveRow = 1, saveCol = 1;  // the hidden save field and the delete confirmation
};

struct Area {
    int row, col, height, width;
};

struct VerticalLine {
    int col, fromRow, toRow;
};

// A key the page takes on any field (F8 on the rate form): the field's screen value goes
// into its variable, the request code is kept aside, run() runs, and the cursor comes back
// to the same field.
struct KeyAction {
    int key;
    std::function<void(station::Station&)> run;
};

using PageProc = void (*)(station::Station&);

// A record of a companion layout that belongs to the page's record (the freight-bill
// companion of an order): read with it, held to the same change check, and written with it
// in one commit. Its first key is unique and found from the page's record by link.
struct CompanionRecord {
    files::DataFile* file = nullptr;
    std::function<void(station::Station&)> link{};  // the page's record's key into the companion's buffer
};

struct FormPage {
    files::DataFile* file = nullptr;  // the file whose record the page shows
    std::optional<CompanionRecord> companion{};

    int row = 1, col = 1;  // row 0: beside the field being edited
    int height = 1, width = 1;
    screen::Attr attr = 0x3F;
    std::string help{};  // topic of the window; empty: none

    std::optional<MessageLine> message{};  // page 2 of the trip-lease carrier form has none
    std::string title{};
    int titleRow = 2, titleCol = 1;
    std::vector<Area> labelAreas{};
    screen::Attr labelAttr = 0x31;
    std::optional<VerticalLine> line{};
    int labelCol = 4;
    std::optional<RecordNumber> number{};  // first pages
    screen::Var setupDate{};               // first pages: a 0 date becomes today on opening
    std::vector<screen::Item> items{};     // further texts and rules

    int firstRow = 1, firstCol = 1;   // the hidden first field
    std::vector<FormField> fields{};  // fields 2 .. k
    SavePrompt save{};

    std::vector<KeyAction> keys{};
    // The display step at the top of each pass shows the message and the record number;
    // this shows what else the page keeps up to date there (free memory, looked-up texts).
    std::function<void(station::Station&)> onDisplay{};
    PageProc next = nullptr;  // the page that follows; none on last pages
};

// Field numbers of a page's window, in accept order.
struct PageFields {
    int first = 1;
    int lastData = 1;
    int savePrompt = 0;  // 0: none
    int save = 0;
    int confirm = 0;  // the delete confirmation
};

PageFields fieldNumbers(const FormPage& page);
screen::WindowDecl windowOf(const FormPage& page);

}  // namespace zor::basefiles
