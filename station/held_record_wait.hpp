#pragma once
// While it lives, a wait for a record another station holds is told on the bottom row of the
// display, over whatever stands there, until the record is held or the wait times out.
#include <optional>

#include "services/files/data_file.hpp"
#include "station/station.hpp"

namespace zor::station {

class HeldRecordWaitShown {
public:
    explicit HeldRecordWaitShown(Station& st);
    ~HeldRecordWaitShown();
    HeldRecordWaitShown(const HeldRecordWaitShown&) = delete;
    HeldRecordWaitShown& operator=(const HeldRecordWaitShown&) = delete;

private:
    Station& st_;
    files::FileEnv::WaitNotice before_;
    std::optional<screen::Window> shown_;
};

}  // namespace zor::station
