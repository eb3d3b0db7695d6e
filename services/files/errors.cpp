/*
 * Maps each code of the Error enum to its display text through a single switch, with no state; the
 * texts are literals, so the caller must not free them.
 */
#include "services/files/errors.hpp"

namespace zor::files {

const char* errorText(int code) {
    switch (code) {
    case OK: return "";
    case FILE_NOT_FOUND: return "FILE NOT FOUND";
    case ACCESS_DENIED: return "ACCESS DENIED";
    case NO_CURRENT_RECORD: return "NO CURRENT RECORD";
    case RECORD_NOT_FOUND: return "RECORD NOT FOUND";
    case DUPLICATE_KEY: return "CREATES DUPLICATE KEY";
    case RECORD_HELD: return "RECORD IS ALREADY HELD";
    case KEYS_MUST_BE_REBUILT: return "KEY FILE MUST BE REBUILT";
    case NOT_A_DATA_FILE: return "NOT A DATA FILE OF THIS SYSTEM";
    case WRONG_PASSWORD: return "OWNER PASSWORD DOES NOT MATCH";
    case FILE_NOT_OPEN: return "FILE IS NOT OPEN";
    case EXCLUSIVE_ACCESS: return "EXCLUSIVE ACCESS REQUIRED";
    // A code cannot carry the engine's own message, so only the general text comes from here.
    case STORAGE_ERROR: return "STORAGE ERROR";
    case FILE_EXISTS: return "FILE ALREADY EXISTS";
    case DAMAGED_RECORD: return "DAMAGED RECORD";
    case DAMAGED_FILE: return "DATA FILE IS DAMAGED";
    // An unlisted number still gets a text: 7 gives FILE ERROR.
    default: return "FILE ERROR";
    }
}

}  // namespace zor::files
