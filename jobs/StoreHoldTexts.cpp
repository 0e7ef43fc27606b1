/*
 * Composes the sentences about a locked settings store from language texts with numbered marks.
 * The waiting and give-up texts take the holder's description as one of their values, so the
 * holder is worded the same way in each.
 */
#include "jobs/StoreHoldTexts.h"

#include <initializer_list>

#include "core/LangTexts.h"

namespace velmora {
namespace {

// "%1", "%2" ... replaced by `values` in one pass, so a value holding such a
// mark (a path, a program's name) is left as it is.
std::string filledIn(const std::string& text, std::initializer_list<std::string> values) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Maps '1' to 0, '2' to 1 and so on. A character below '1' wraps to a huge number, so the
    // single comparison below rejects it too. With two values, "%3" gives 2 and is copied
    // unchanged, as is a "%" at the very end.
    const size_t index =
        i + 1 < text.size() ? static_cast<size_t>(text[i + 1] - '1') : values.size();
    if (text[i] == '%' && index < values.size()) {
      out += *(values.begin() + index);
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string storeHolderText(const StoreHold& hold) {
  const std::optional<StoreWriter> holder = hold.holder();
  if (!holder) return Lang("Lang_StoreHolderUnknown");
  return filledIn(Lang("Lang_StoreHolder"),
                  {std::to_string(holder->pid), holder->name.empty() ? "?" : holder->name});
}

std::string storeWaitingText(const StoreHold& hold) {
  return filledIn(Lang("Lang_StoreWaiting"), {storeHolderText(hold)});
}

std::string storeGaveUpSummary(const StoreHold& hold) {
  return filledIn(Lang("Lang_StoreGaveUp"), {storeHolderText(hold)});
}

std::string storeGaveUpDetail(const StoreHold& hold) {
  return filledIn(Lang("Lang_StoreGaveUpDetail"), {hold.storePath(), storeHolderText(hold),
                                                   std::to_string(StoreHold::kGiveUpMs / 1000)});
}

}  // namespace velmora
