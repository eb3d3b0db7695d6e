#pragma once
// A system library that only some runs need (the PostgreSQL client, the PDF writer), opened
// the first time one of its functions is called rather than by the loader at every start:
// the loader's work for them and their own dependencies is most of a program's start before
// it reads its files. The library is found by its soname as the loader finds a linked one.
#include <mutex>
#include <string>

namespace zor::process {

class LibraryOnUse {
public:
    LibraryOnUse(const char* soname, const char* what) : soname_(soname), what_(what) {}
    // Whether the library can be opened; why not in `why`.
    bool loads(std::string& why);
    // The address of one of its functions. A library or function that is not there throws
    // std::runtime_error with the library's name and what it is for.
    void* function(const char* name);

private:
    void open();

    const char* soname_;
    const char* what_;
    std::once_flag opened_;
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace zor::process

// Defines the C function `name` of a library opened on use: the first call finds it in
// `library` (a LibraryOnUse&), every call goes there. Its type is checked against the
// library's own header, which declares it.
#define ZOR_CALL_ON_USE(library, ret, name, params, args)                                         \
    extern "C" ret name params {                                                                  \
        static const auto found = reinterpret_cast<decltype(&::name)>((library).function(#name)); \
        return found args;                                                                        \
    }
