#pragma once
// cairo and fontconfig are opened the first time a report is printed to PDF, not at every
// start of a program; see services/process/library_on_use.hpp.
#include <string>

namespace zor::print {

// Whether the PDF writer's libraries can be loaded; why not in `why`.
bool pdfWriterLoads(std::string& why);

}  // namespace zor::print
