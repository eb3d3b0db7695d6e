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

    RecordImage buffer() const;
    void setBuffer(const RecordImage& image);
};

// The save field: writes the page's record under the change check and chains to the next
// page. True when the page is to be left; false to go on with the accept loop.
bool savePage(PageRun& run);

}  // namespace zor::basefiles
