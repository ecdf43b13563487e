#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/render/RenderLists.h"

namespace {

struct Part {
  engine::RenderListSlot renderListSlot;
};
using Parts = engine::RenderList<Part>;

TEST(RenderListTest, AListNobodyReadsStaysTheSizeOfWhatIsEnabled) {
  // A pool switching its renderers on and off in a world that is never drawn (headless play).
  std::array<Part, 10> parts;
  for (Part& p : parts) Parts::Add(&p);
  for (int round = 0; round < 20000; ++round) {
    Part& p = parts[static_cast<size_t>(round) % parts.size()];
    Parts::Remove(&p);
    Parts::Add(&p);
    ASSERT_LE(Parts::held(), 2 * parts.size() + 1) << "round " << round;
  }
  // Closing the gaps on the way kept every entry once and each slot pointing at its own entry.
  Parts::Remove(&parts[3]);
  const auto& items = Parts::items();
  ASSERT_EQ(items.size(), parts.size() - 1);
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]->renderListSlot.index, i);
  EXPECT_EQ(std::count(items.begin(), items.end(), &parts[3]), 0);
  for (Part& p : parts) Parts::Remove(&p);
  EXPECT_TRUE(Parts::items().empty());
}

}  // namespace
