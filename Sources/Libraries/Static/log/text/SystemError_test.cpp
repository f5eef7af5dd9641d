/*
 * Compares the built text and the stored number with a real failed open, and the cut at the buffer
 * size with errno set by hand.
 */
#include "text/SystemError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

TEST(SystemError, MessageNumberAndDescription)
{
    CSystemError error;
    EXPECT_EQ(std::fopen("/nonexistent/folder/file.txt", "r"), nullptr);
    const std::string text = error.GetErrorMessage("Creating text file");
    EXPECT_EQ(text, std::string("Creating text file\nOS Error: 2 - ") + std::strerror(ENOENT));
    EXPECT_EQ(error.GetLastError(), 2u);

    // A copy keeps the text, as the converter hands out copies.
    CSystemError copy = error;
    errno = EACCES;
    EXPECT_EQ(std::string(copy.GetErrorMessage(nullptr)), std::string("\nOS Error: 13 - ") + std::strerror(EACCES));
}

TEST(SystemError, LongMessagesAreCutTo511Bytes)
{
    CSystemError error;
    errno = 0;
    const std::string message(2000, 'm');
    const std::string text = error.GetErrorMessage(message.c_str());
    // The 512-byte buffer less its terminating zero leaves 511, all taken by the 2000 letters, so
    // the error part drops out.
    EXPECT_EQ(text.size(), 511u);
    EXPECT_EQ(text, message.substr(0, 511));
}

} // namespace
