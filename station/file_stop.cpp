/*
 * Shows a failed file operation's error text in the stop window.
 */
#include "station/file_stop.hpp"

namespace zor::station {

void stopFor(screen::Screen& scr, const files::DataFile& file) { scr.stop(file.errorText(), onEnterFor(file)); }

}  // namespace zor::station
