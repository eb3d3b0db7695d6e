/*
 * Sets the soft and hard core size limits to zero and clears the dumpable flag.
 */
#include "services/process/core_dumps.hpp"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace zor::process {

void refuseCoreDumps() {
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

}  // namespace zor::process
