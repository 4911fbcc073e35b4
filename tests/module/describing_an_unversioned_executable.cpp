// A program without a version resource cannot be described, and a failed
// description is not kept.

#include "REL/Module.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(DescribingAnUnversionedExecutable, FailsEachTimeWithoutKeepingAnEntry) {
    EXPECT_THROW((void)REL::Module::get(), std::runtime_error);
    EXPECT_THROW((void)REL::Module::get(), std::runtime_error);
}

} // namespace
