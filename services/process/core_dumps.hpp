#pragma once
// A core file of a station would hold the owner password, the keys and deciphered records.
namespace zor::process {

// No core file for this process, and no other process of the user may attach to it or read
// its memory. Called first thing by every program.
void refuseCoreDumps();

}  // namespace zor::process
