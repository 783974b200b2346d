// Error kinds carry their message and their kind's name.
#include <gtest/gtest.h>

#include "config/Errors.h"

namespace tovrin {
namespace {

TEST(Errors, KindNameAndMessage) {
    try {
        throw EConvertError("'x' is not a valid integer value");
    } catch (const Exception& e) {
        EXPECT_STREQ(e.typeName(), "EConvertError");
        EXPECT_STREQ(e.what(), "'x' is not a valid integer value");
    }
}

}  // namespace
}  // namespace tovrin
