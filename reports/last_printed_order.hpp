#pragma once
// Orders printed in groups: a group's footer is printed with the order buffer refilled from
// the last printed order (by its record position), and afterwards the order at which reading
// stopped is read again (one record back, one forward), so that the buffer holds it for the
// next group's heading and the key order goes on after it.
#include <cstdint>
#include <vector>

#include "services/files/data_file.hpp"

namespace zor::reports {

class LastPrintedOrder {
public:
    LastPrintedOrder(files::DataFile& orders, int key) : orders_(orders), key_(key) {}

    void remember();          // before the detail band: the order about to print
    void refill();            // before the group footer
    void readStoppedAgain();  // after the group footer

private:
    void check() const;

    files::DataFile& orders_;
    int key_;
    std::int32_t printed_ = 0;
    std::int32_t stoppedAt_ = 0;
    std::vector<unsigned char> stopped_;
};

}  // namespace zor::reports
