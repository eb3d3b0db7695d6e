#pragma once
// Inside the form engine: the state of one running page and the save step.
#include <cstdint>
#include <optional>
#include <vector>

#include "services/screen/grid.hpp"

#include "basefiles/form_page.hpp"

namespace zor::basefiles {

using RecordImage = std::vector<unsigned char>;

// A save refused because another station saved the record meanwhile: the base copy the
// page had, the user's edits then, and the fields (by the record's field table) the other
// station changed. The buffer and the page's base copy hold the other station's version.
struct Collision {
    RecordImage before;
    RecordImage mine;
    std::vector<std::size_t> changedFields;  // indexes into the layout's fields
    bool kept = false;                       // F5 has put the user's changes back
};

// The file operation a page's save performs.
enum class PageMode { Add, Rewrite, Delete };

struct PageRun {
    station::Station& st;
    const FormPage& page;
    files::DataFile& file;
    screen::Screen& scr;
    PageFields n;
    PageMode mode = PageMode::Add;
    std::int32_t position = 0;                               // of the record worked on; 0 for an add until it is saved
    station::Request savedRequest = station::Request::Done;  // the request at the top of the accept loop
    RecordImage base{};                                      // the record as read when the page opened (or last saved)
    bool companionFound = false;                             // the companion record was on disk when last read
    RecordImage companionBase{};                             // the companion as read (or last saved)
    std::optional<Collision> collision{};                    // since the last save refused for another station's change
    std::optional<std::vector<screen::Cell>> bottomUnder{};  // row 25 as it was before a notice there

    RecordImage buffer() const;
    void setBuffer(const RecordImage& image);
};

// The outcome of the save's file operation.
struct WriteResult {
    int code = files::OK;
    std::string text;
};

// The companion record of a page (form_companion.cpp); each does nothing on a page without one.
// On opening: read from disk for a change or delete; an add starts from the buffer as given.
void openCompanion(PageRun& run, station::Request request);
// Inside the change check, once the page's record is found unchanged: false when the
// companion changed on disk meanwhile (the buffer then holds the disk version).
bool companionUnchanged(PageRun& run);
// The page's record's add, rewrite or delete of the run's mode and its companion's, in one commit.
WriteResult writeWithCompanion(PageRun& run);
// Whether the companion is on disk now, keeping the user's version in the buffer.
void locateCompanion(PageRun& run);
// The companion as it now stands on disk becomes the base copy.
void rereadCompanion(PageRun& run);

// The collision of a refused save (form_collision.cpp): marks the fields the other station
// changed and says on row 25 that F5 keeps the user's changes.
void noteCollision(PageRun& run, const RecordImage& before, const RecordImage& mine);
// F5: the user's changes back wherever the other station left the field alone.
void keepMyChanges(PageRun& run);
// The save is done or the page is left: no marks, row 25 as it was.
void endCollision(PageRun& run);
// The page's window, its record fields drawn marked while a collision is known.
screen::WindowDecl markedWindowOf(const PageRun& run);

// The save field: writes the page's record under the change check and chains to the next
// page. True when the page is to be left; false to go on with the accept loop.
bool savePage(PageRun& run);

}  // namespace zor::basefiles
