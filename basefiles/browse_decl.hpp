#pragma once
// A browse table declared as data: which file and key it lists, what a row shows, its window,
// its locator, how it adds, and its update form. One engine (browse_engine.hpp) runs every
// member; a member with extra fields (the shipper entry of the rate browse) gives them here
// together with the hooks that handle them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/files/data_file.hpp"
#include "services/screen/window_decl.hpp"
#include "station/station.hpp"

namespace zor::basefiles {

class Browse;

// A cell of a list row: a field of the record shown through a picture at a window column.
struct ListColumn {
    int col;
    std::uint16_t field;  // index into the file's layout fields
    screen::Picture picture;
    // A cell that is not a field of the record (a name looked up by the record's code):
    // the text shown, from the record in the buffer.
    std::function<std::string(station::Station&)> shown = {};
};

// The type-ahead text that positions the list on a name.
struct LocatorDecl {
    int row = 4;
    int col = 4;          // first column of the text
    int length = 25;      // characters kept; further ones are ignored
    bool digits = false;  // a number key: only digits are taken, and the list goes to that number
};

enum class BrowseRole {
    Maintenance,  // Ins, Enter and Del call the update form
    Lookup,       // no form: Enter picks (the Lookup request), the other keys only re-read
};

enum class AddRule {
    NextNumber,  // a placeholder with the highest number plus one, then the form to fill it in
    Plain,       // the add form on a cleared buffer; nothing written beforehand
};

struct NumberDecl {
    int key;                 // the unique number key, to find the highest number in use
    std::uint16_t field;     // the number field (16- or 32-bit)
    std::int32_t first = 1;  // the number of the first record of an empty file
};

struct BrowseDecl {
    std::string name{};  // the procedure's name, for messages

    const files::FileLayout* layout = nullptr;  // the station's file of it is listed
    int listKey = 0;                            // the key the list is read in (the name key)
    std::vector<ListColumn> columns{};

    // The window: place, size, colours, help topic and what is drawn on it.
    screen::WindowDecl window{};
    int listRow = 8;  // first list row
    int barCol = 3;
    int barWidth = 57;
    int pageSize = 10;  // N: list rows
    screen::Attr barAttr = 0x71;

    std::optional<LocatorDecl> locator{};  // none: character keys and Backspace do nothing

    // Hidden fields: the first field and the field just before the bar.
    int firstFieldRow = 4, firstFieldCol = 29;
    int preBarFieldRow = 4, preBarFieldCol = 29;
    // Fields accepted between the first field and the pre-bar field, built on the station's
    // variables (the shipper entry of the rate browse); handled by onField.
    std::function<std::vector<screen::FieldDecl>(Browse&)> extraFields{};

    BrowseRole role = BrowseRole::Maintenance;
    AddRule addRule = AddRule::NextNumber;
    std::optional<NumberDecl> number{};             // with AddRule::NextNumber
    std::function<void(station::Station&)> form{};  // the update form (maintenance)

    // Hooks of members that need more than the common browse.
    std::function<void(Browse&)> onOpen{};              // instead of the common opening read
    std::function<void(Browse&)> onLoopTop{};           // after the request code is restored
    std::function<void(Browse&, int field)> onField{};  // an extra field was completed
    std::function<void(Browse&)> beforeAddForm{};       // the buffer is ready for the add form
    // A key of the member's own on the bar (F7 copies on the freight bills): true when it
    // took the key.
    std::function<bool(Browse&, int key)> onKey{};
    // Called for a lookup (request code 4), Ins adds through the form and the record added
    // is the pick: the browse leaves with it in the buffer and the request code 0.
    bool picksAdded = false;
    // The field selected when the list is still empty after an add (1: the browse leaves).
    int fieldWhenEmpty = 1;
};

}  // namespace zor::basefiles
