// The encoder wrapper program. Scripts call it as "mencoder" in the working
// directory; it runs the installed MEncoder and publishes its progress in the
// user's store (see platform/MencoderWrapper.h).

#include <string>
#include <vector>

#include "core/Clock.h"
#include "platform/MencoderWrapper.h"
#include "platform/RelayedChild.h"
#include "platform/SqliteStore.h"
#include "platform/StoreHoldWatch.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto store = velmora::SqliteStore::openUserStore();
  // Once the run is being stopped, its last writes never wait long for a
  // store another process keeps locked: the run would outlive its stop.
  velmora::StoreHoldWatch watch(*store, velmora::Clock::system(), &velmora::stopSignalForwarded,
                                nullptr);
  return velmora::runMencoderWrapper(args, *store,
                                     velmora::MencoderWrapperConfig::fromEnvironment());
}
