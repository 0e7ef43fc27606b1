// The encoder wrapper program. Scripts call it as "mencoder" in the working
// directory; it runs the installed MEncoder and publishes its progress in the
// user's store (see platform/MencoderWrapper.h).

#include <string>
#include <vector>

#include "platform/MencoderWrapper.h"
#include "platform/SqliteStore.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto store = velmora::SqliteStore::openUserStore();
  return velmora::runMencoderWrapper(args, *store,
                                     velmora::MencoderWrapperConfig::fromEnvironment());
}
