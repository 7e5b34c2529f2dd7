#pragma once
#include <cstdint>
#include <ostream>
#include <string>

#include "Storage.h"

namespace server {

// The operator's commands. Each prints its result to `out` and returns the process exit
// code (0 done, 1 the account or version does not exist).

int SetVibeLength(Storage& storage, int32_t ms, std::ostream& out);
int PrintHistory(Storage& storage, const std::string& account, std::ostream& out);
// Saves version `seq` of the account again as its newest version (so the restore itself can
// be undone from the history).
int RestoreVersion(Storage& storage, const std::string& account, int64_t seq, std::ostream& out);
// The account's current record and history as one JSON object, the records also unpacked.
int ExportAccount(Storage& storage, const std::string& account, std::ostream& out);
int DeleteAccount(Storage& storage, const std::string& account, std::ostream& out);
int PrintMessageLog(Storage& storage, int64_t limit, std::ostream& out);

}  // namespace server
