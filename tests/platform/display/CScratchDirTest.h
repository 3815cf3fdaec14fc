#pragma once

#include "tests/FileBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// A fixture with an empty folder of its own in the build tree for each test, for files the test writes.
class CScratchDirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir =
            std::filesystem::path(QUENDAL_BINARY_DIR) / "tests" / "display" / test->test_suite_name() / test->name();
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }

    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }

    std::string Write(const std::string& name, const std::string& text) const
    {
        std::string path = PathOf(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::filesystem::path m_dir;
};
