#pragma once
// Inside the form engine: the state of one running page and the save step.
#include <cstdint>
#include <vector>

#include "basefiles/form_page.hpp"

namespace zor::basefiles {

using RecordImage = std::vector<unsigned char>;

// The file operation a page's save performs.
enum class PageMode { Add, Rewrite, Delete };

struct PageRun {
    station::Station& st;
    const FormPage& page;
    files::DataFile& file;
    screen::Screen& scr;
    PageFields n;
    PageMode mode = PageMode::Add;
    std::int32_t position = 0;  // of the record worked on; 0 for an add until it is saved
    station::Request savedRequest = station::Request::Done;  // the request at the top of the accept loop
    RecordImage base{};         // the record as read when the page opened (or last saved)
    bool companionFound = false;  // the companion record was on disk when last read
    RecordImage companionBase{};  // the companion as read (or last saved)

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

// The save field: writes the page's record under the change check and chains to the next
// page. True when the page is to be left; false to go on with the accept loop.
bool savePage(PageRun& run);

}  // namespace zor::basefiles
