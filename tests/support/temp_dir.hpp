#pragma once
// A fresh directory under the test temporary directory ($TMPDIR), removed
// with everything in it when the object goes, so a test run leaves nothing
// behind.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace test_support {

class TempDir {
public:
    // The directory's name starts with the prefix.
    explicit TempDir(const std::string& prefix) : m_path(::testing::TempDir() + prefix + "_XXXXXX") {
        if (!::mkdtemp(m_path.data())) {
            ADD_FAILURE() << "cannot make a directory like " << m_path;
            m_path.clear();
        }
    }
    ~TempDir() {
        if (m_path.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace test_support
