/*
 * Opens a shared library at the first request and keeps the handle, or the reason it failed, for
 * later ones.
 */
#include "services/process/library_on_use.hpp"

#include <dlfcn.h>

#include <stdexcept>

namespace zor::process {

void LibraryOnUse::open() {
    // A failed load also counts as done, so it is not tried again; threads that come meanwhile
    // wait for the result.
    std::call_once(opened_, [this] {
        handle_ = ::dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            const char* reason = ::dlerror();
            error_ =
                std::string(soname_) + " (" + what_ + ") cannot be loaded" + (reason ? ": " + std::string(reason) : "");
        }
    });
}

bool LibraryOnUse::loads(std::string& why) {
    open();
    why = error_;
    return handle_ != nullptr;
}

void* LibraryOnUse::function(const char* name) {
    open();
    if (!handle_) throw std::runtime_error(error_);
    void* found = ::dlsym(handle_, name);
    if (!found) throw std::runtime_error(std::string(soname_) + " (" + what_ + ") has no " + name);
    return found;
}

}  // namespace zor::process
