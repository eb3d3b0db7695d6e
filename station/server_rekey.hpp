#pragma once
// What a change of the owner password of files on a PostgreSQL server leaves when it stops.
// It writes the new files into a work schema, then the new password beside the old file
// (PASSWORD.rekey), then swaps the schemas in one transaction, then moves the new password
// into place. So a work schema still there means the swap never happened: the change is
// undone (the staged password first, then the work schema). A staged password without a
// work schema means the swap committed: the staged password takes the old one's place, once
// it is seen to open the files.
#include <string>
#include <vector>

#include "services/files/layout.hpp"

#include "station/rekey_journal.hpp"
#include "station/settings.hpp"

namespace zor::station {

// lookOnServer false (a program's start): the server is asked only when a staged password
// is there. A rekey running meanwhile is left alone (Nothing), or Failed when lookOnServer.
RekeyRecovery finishInterruptedServerRekey(const Settings& settings, bool lookOnServer, std::string& detail);

// The data files of an installation, as a swap of its schema replaces them.
std::vector<const files::FileLayout*> installationFiles();

}  // namespace zor::station
