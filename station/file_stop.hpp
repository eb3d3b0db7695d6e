#pragma once
// The stop window for a file operation that failed unexpectedly.
#include "services/files/data_file.hpp"
#include "services/screen/screen.hpp"

namespace zor::station {

// The file's error text; when the connection to the server was lost, the window says that
// Enter reconnects (the file's next use does).
void stopFor(screen::Screen& scr, const files::DataFile& file);

inline screen::Screen::OnEnter onEnterFor(const files::DataFile& file) {
    return file.connectionLost() ? screen::Screen::OnEnter::Reconnect : screen::Screen::OnEnter::Continue;
}

}  // namespace zor::station
