#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Only warnings and errors reach the test output unless a test captures the log.
  engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
  return RUN_ALL_TESTS();
}
