#include "core/Observable.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

class Counter final : public Observable {
 public:
  void set(int v) {
    ChangeScope scope(*this, 1);
    value = v;
  }
  void announce(unsigned bits) { changed(bits); }
  int value = 0;
};

TEST(ObservableTest, NestedScopesAnnounceOnceWithEveryBit) {
  Counter model;
  std::vector<unsigned> heard;
  model.addListener([&](unsigned bits) { heard.push_back(bits); });
  {
    ChangeScope outer(model, 2);
    model.set(3);       // a handler's own scope, nested
    model.announce(4);  // held while a scope is open
    EXPECT_TRUE(heard.empty());
  }
  EXPECT_EQ(heard, std::vector<unsigned>{7});

  model.announce(4);                  // no scope open: at once
  { ChangeScope nothing(model, 0); }  // an edit that names nothing announces nothing
  EXPECT_EQ(heard, (std::vector<unsigned>{7, 4}));
}

TEST(ObservableTest, ListenersMayComeAndGoWhileBeingCalled) {
  Counter model;
  int first = 0, second = 0;
  int firstId = 0;
  firstId = model.addListener([&](unsigned) {
    ++first;
    model.removeListener(firstId);
    model.addListener([&](unsigned) { ++second; });
  });
  model.set(1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);  // added during the call: heard from the next change on
  model.set(2);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace velmora
