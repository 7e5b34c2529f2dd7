// A folder for the running test alone: named after the test and the process, so the same test
// run at once by another build of the tree (a worktree, a CI clone) never shares it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

inline std::filesystem::path TestFolder(std::string_view prefix) {
    return std::filesystem::path(::testing::TempDir()) /
           (std::string(prefix) + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
            "-" + std::to_string(::getpid()));
}
