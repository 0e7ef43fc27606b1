#pragma once

// What the window says of a settings store another process keeps locked, in
// the interface's language: while a run waits for it, and when the run gives
// up after the store's busy limit.

#include <string>

#include "platform/StoreHold.h"

namespace velmora {

// "process 1234 (sqlite3)", or "another process" when the holder is unknown.
std::string storeHolderText(const StoreHold& hold);

// The progress window's line while the run waits: "Waiting for the settings
// store: process 1234 (sqlite3) is writing to it".
std::string storeWaitingText(const StoreHold& hold);

// The log window's summary when the run gave up (one line, it names the
// holder) and the log's line that says the rest: the store, how long, what
// to do.
std::string storeGaveUpSummary(const StoreHold& hold);
std::string storeGaveUpDetail(const StoreHold& hold);

}  // namespace velmora
