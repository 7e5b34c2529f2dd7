#include <gtest/gtest.h>

#include "content/art/CharacterArt.h"

TEST(ContentArt, Placeholder) {
    SUCCEED();
}
