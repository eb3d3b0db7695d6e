#pragma once
// The screen service: one display, a stack of windows, and the accept loop.
//
// Usage (a procedure's code is its accept loop over a window declared as data):
//
//   using namespace zor::screen;
//   WindowDecl decl{.row = 1, .col = 1, .height = 25, .width = 80, .attr = 0x71, .help = "admmain",
//       .items = {bar(1, 1, 80, 0x17), text(1, 6, "F1=Help ..."), box(6, 31, 17, 28)},
//       .fields = {hidden(25, 72), hidden(25, 72), menu(bind(selection, 32), {{9, 34, "Labels"}, ...})}};
//   Window win(scr, decl);           // opens on top of the stack; closing restores what was under
//   scr.cursorOff();
//   for (;;) {
//       scr.clearAlerts(); scr.alert(keys::CTRL_ESC); scr.alert(keys::F10);
//       int field = scr.accept();    // edits the selected field; returns its number
//       if (scr.lastKey() == keys::CTRL_ESC) return;
//       if (scr.lastKey() == keys::F10) { scr.update(); scr.select(scr.field()); scr.selectAll(); continue; }
//       if (field == 3) run(scr.choice());
//   }
//
// Rules of accept():
//   - The field accepted is the one selected (select(n)), else the one after the field last
//     completed (after Esc: the one before it). After the last field it stays on the last.
//   - Entry: Enter, Down or Tab complete it forward; Esc, Up or Shift-Tab complete it and move
//     back. The value goes into the Var in every case.
//   - Menu: Enter completes it (the item text into the Var, choice() its number); Esc moves
//     back to the field before without completing the menu.
//   - List: every key but Esc completes it, lastKey() tells which; Esc moves back.
//   - Hidden: returns at once, lastKey() unchanged (Esc when it was reached by Esc).
//   - Prompt: any key completes it, Esc and Up included.
//   - An alerted key returns at once: field() is the field being edited, its partial edit
//     stays on the screen (update() moves it into the Var).
//   - selectAll(): from the selected field on, every accept() completes the next field as if
//     Enter were pressed, with lastKey() 0, until the last field; select(n) stops it.
//   - F1 shows the help topic of the field, else of the window, unless F1 is alerted.
// Coordinates given to show(), blank(), scroll(), cursorAt() count from the top window's
// corner (the display itself when no window is open).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/screen/backend.hpp"
#include "services/screen/grid.hpp"
#include "services/screen/keys.hpp"
#include "services/screen/picture.hpp"
#include "services/screen/var.hpp"
#include "services/screen/window_decl.hpp"

namespace zor::screen {

// Thrown when the operator ends the program from the stop window (Esc, status 1), and from
// the key wait when SIGINT, SIGTERM or SIGHUP came (status 128 + the signal). main() catches
// it; it is no std::exception, so no handler of errors takes it for one.
struct ProgramExit {
    int status = 1;
};

// Blanks around text so that it stands in the middle of width columns (cut to width).
std::string centre(std::string_view text, int width);

class Screen {
public:
    explicit Screen(Backend& backend);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    Backend& backend() { return backend_; }
    const Grid& grid() const;

    // --- windows -------------------------------------------------------------------------
    void open(const WindowDecl& decl);  // draws it and displays its fields from their Vars
    void close();                       // the top window; what lay under it comes back
    int depth() const;                  // open windows
    // Screen position of the top window's corner (row, col).
    int windowRow() const;
    int windowCol() const;

    // --- colours and drawing (top-window coordinates) ---------------------------------------
    void setColours(Attr attr);  // used by show() and blank() until resetColours()
    void resetColours();         // back to the window's default attribute
    Attr colours() const;
    void show(int row, int col, std::string_view cp437);
    void show(int row, int col, const Decimal& value, const Picture& picture);
    void show(int row, int col, const Var& var, const Picture& picture);
    void blank();  // the whole window
    void blank(int row, int col, int height, int width);
    // Moves the rectangle's rows up (lines > 0) or down (lines < 0); the rows that open blank.
    void scroll(int row, int col, int height, int width, int lines);
    void paintAttr(int row, int col, int height, int width, Attr attr);
    void refresh();  // presents the display now (before a slow step)

    // --- cursor, keyboard, sound ------------------------------------------------------------
    void cursorOff();
    void cursorAt(int row, int col);  // places and shows it
    int peekKey();                    // the next waiting key without taking it; 0 when none
    int readKey();                    // takes the next key, waiting for it
    void beep();

    // --- fields of the top window ----------------------------------------------------------
    int accept();
    void alert(int key);  // at most 16 at a time
    void clearAlerts();
    void select(int field);
    void selectAll();
    bool replaying() const;  // a select-all replay is running
    int field() const;       // the current field: the one completed or being edited
    int nextField() const;   // the field that accept() takes next
    int lastKey() const;
    int choice() const;  // of the menu or list completed last; 0 when none
    int choice(int field) const;
    int fields() const;  // number of fields
    int fieldRow(int field) const;
    int fieldCol(int field) const;
    const FieldDecl& fieldDecl(int field) const;

    void display();  // every field from its Var
    void display(int field);
    void update();  // every field's screen value into its Var
    void update(int field);
    void erase();  // every field and its Var cleared
    void erase(int field);

    // --- help, stop, commands, system --------------------------------------------------------
    // Names the help file; it is looked for in the data directory (the current directory),
    // then beside the program. It is read at the first F1, not while the program starts.
    void setHelpFile(std::string_view name);
    void showHelp(std::string_view topic);
    // "Program Stop  'message'": Enter returns to the caller, Esc throws ProgramExit. After a
    // lost connection to the server the caller's next use of the file connects again: the
    // window says that Enter reconnects.
    enum class OnEnter { Continue, Reconnect };
    void stop(std::string_view message, OnEnter onEnter = OnEnter::Continue);
    // Runs a command line through COMSPEC (else /bin/sh) with the terminal handed over;
    // shows "BAD COMMAND GIVEN TO RUN" when the interpreter cannot start. Returns false then.
    // The command runs in workDir when one is given, else in the current directory.
    bool run(std::string_view command, const std::filesystem::path& workDir = {});
    static std::int64_t freeMemoryKB();
    // Free memory in bytes at (row, col) through "###,##0", as much of it as that mask shows.
    void showFreeMemory(int row, int col);
    static std::int32_t today();

    struct Impl;

private:
    Backend& backend_;
    std::unique_ptr<Impl> impl_;
};

// Opens a window for as long as it lives: the window goes when the procedure returns.
class Window {
public:
    Window(Screen& screen, const WindowDecl& decl) : screen_(screen) { screen_.open(decl); }
    ~Window() { screen_.close(); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

private:
    Screen& screen_;
};

}  // namespace zor::screen
