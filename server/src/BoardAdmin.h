#pragma once
#include <cstdint>
#include <ostream>
#include <string>

#include "BoardStore.h"
#include "Verifier.h"

namespace server {

// The operator's board commands; each returns the process exit code.

// One JSON object a line, best first: rank, account, name, height, height_mm, when.
// Exit 2 for an unknown board or a malformed period.
int PrintBoard(BoardStore& store, const std::string& board, const std::string& period,
               int64_t limit, int64_t nowMs, std::ostream& out, std::ostream& err);
// Takes the account off every board (its runs and name too); 1 (and nothing printed) when it
// had nothing there.
int RemoveFromBoards(BoardStore& store, const std::string& account, std::ostream& out);
// Re-plays every stored run with `verifier` and prints each that no longer gives its stored
// height (one JSON object a line), then a summary line; 1 when any did not.
int ReverifyBoards(BoardStore& store, Verifier& verifier, int64_t maxFrames, std::ostream& out);

}  // namespace server
