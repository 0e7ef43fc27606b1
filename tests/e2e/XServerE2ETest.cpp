// The X server a window test gets (tests/support/x-session.sh through
// tests/support/XServer): it stays as it is while clients come and go. The
// tests look for the program's windows with one short xdotool connection
// after another; a server that reset each time the last of them left would
// close the program's own connection while it was still being set up, and
// the program would end at its start ("could not connect to display").

#include <gtest/gtest.h>

#include <string>

#include "core/ScriptDialect.h"
#include "core/Text.h"
#include "tests/support/XServer.h"

namespace velmora {
namespace {

const ScriptDialect& sh = ScriptDialect::posix();

class XServerE2ETest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.running()) << "no X server"; }

  // What `script` printed, run by `sh` on the server's display.
  std::string run(const std::string& script) const {
    return server_.x("sh -c " + sh.quote(script));
  }

  test::XServer server_;
};

// A property set on the root window by a client that then leaves is still
// there for the next one: the server did not reset in between.
TEST_F(XServerE2ETest, WhatALeavingClientSetStaysForTheNext) {
  server_.x("xprop -root -f VELMORA_MARK 8s -set VELMORA_MARK kept");
  EXPECT_EQ(trim(server_.x("xprop -root VELMORA_MARK")), "VELMORA_MARK(STRING) = \"kept\"");
}

// Clients starting one after another while a search like the tests' comes
// and goes without a pause: none is turned away.
TEST_F(XServerE2ETest, NoStartingClientIsTurnedAwayWhileOthersComeAndGo) {
  const std::string refused =
      run("( while :; do xdotool search --name '^no such window$'; done ) >/dev/null 2>&1 &\n"
          "searches=$!\n"
          "refused=0\n"
          "for i in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 || refused=$((refused + 1)); done\n"
          "kill $searches\n"
          "echo $refused");
  EXPECT_EQ(trim(refused), "0") << "clients turned away, of 100";
}

}  // namespace
}  // namespace velmora
