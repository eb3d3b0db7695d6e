#pragma once
// Error codes that file operations leave behind (0 = success). The expected ones are tested
// by the caller; the texts are shown as they stand.
namespace zor::files {

enum Error : int {
    OK = 0,
    FILE_NOT_FOUND = 2,         // "FILE NOT FOUND"
    ACCESS_DENIED = 5,          // "ACCESS DENIED"
    RECORD_NOT_FOUND = 35,      // "RECORD NOT FOUND"
    DUPLICATE_KEY = 40,         // "CREATES DUPLICATE KEY"
    RECORD_HELD = 43,           // "RECORD IS ALREADY HELD"
    KEYS_MUST_BE_REBUILT = 46,  // "KEY FILE MUST BE REBUILT"
    NOT_A_DATA_FILE = 47,       // "NOT A DATA FILE OF THIS SYSTEM"
    WRONG_PASSWORD = 48,        // "OWNER PASSWORD DOES NOT MATCH"
    FILE_NOT_OPEN = 49,         // "FILE IS NOT OPEN"
    NO_CURRENT_RECORD = 33,     // "NO CURRENT RECORD"
    EXCLUSIVE_ACCESS = 63,      // "EXCLUSIVE ACCESS REQUIRED"
    STORAGE_ERROR = 90,         // the storage engine's own message follows
    FILE_EXISTS = 91,           // "FILE ALREADY EXISTS" (creating a file refuses to overwrite)
    // A record whose body does not open under the file's key, or does not match the key
    // columns it was found by: the read passes over it (the cursor moves past, pointer()
    // names it) and the caller goes on; zoradmin repair moves it aside.
    DAMAGED_RECORD = 92,  // "DAMAGED RECORD"
    DAMAGED_FILE = 93,    // "DATA FILE IS DAMAGED" (its header or tables cannot be read)
};

const char* errorText(int code);

}  // namespace zor::files
