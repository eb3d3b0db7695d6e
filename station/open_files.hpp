#pragma once
// G_OPENFILES: the one place where a program opens its data files, shared, in the order of
// its list (each program keeps its list beside its main), with "SHARING FILE: " and the label on row 25; damaged keys are rebuilt on the
// spot, and a file that cannot be opened stops the program.
#include <span>
#include <string_view>

#include "data/all_files.hpp"
#include "station/station.hpp"

namespace zor::station {

// A file a program opens: its label ("accounts", as zoradmin names it too) and its layout;
// the station's file of that layout is opened.
using SharedFile = data::DataFileEntry;

void G_OPENFILES(Station& st, std::span<const SharedFile> list);
// Closes the files of the list (before an outside command runs).
void closeFiles(Station& st, std::span<const SharedFile> list);

}  // namespace zor::station
