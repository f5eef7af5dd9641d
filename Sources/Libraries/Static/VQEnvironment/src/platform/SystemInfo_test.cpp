#include "platform/SystemInfo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <fstream>
#include <string>

namespace {

std::string osVersionOf(const std::string& content)
{
    char path[] = "/tmp/os-release-XXXXXX";
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    ::close(fd);
    std::ofstream(path) << content;
    const std::string name = Vqe::GetOSVersionFrom(path);
    std::remove(path);
    return name;
}

TEST(SystemInfo, PrettyNameOfOsRelease)
{
    EXPECT_EQ(osVersionOf("NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
              "Debian GNU/Linux 12 (bookworm)");
    // The first matching line counts; inner quotes stay.
    EXPECT_EQ(osVersionOf("PRETTY_NAME=\"A \"b\" c\"\nPRETTY_NAME=\"second\"\n"), "A \"b\" c");
    // Unquoted or cut lines do not match, and give the empty text.
    EXPECT_EQ(osVersionOf("PRETTY_NAME=Debian\nPRETTY_NAME=\"open\n"), "");
    EXPECT_EQ(Vqe::GetOSVersionFrom("/nonexistent/os-release"), "");
}

TEST(SystemInfo, NoVersionResource)
{
    unsigned short a = 9, b = 9, c = 9, d = 9;
    EXPECT_FALSE(Vqe::GetAppVersion(&a, &b, &c, &d));
    EXPECT_EQ(a + b + c + d, 0);
    Vqe::VQEResourceManager manager;
    std::string value = "kept";
    EXPECT_FALSE(manager.GetModuleStrParam("ProductName", value));
    EXPECT_FALSE(manager.GetProductNameRu(value));
    EXPECT_EQ(value, "kept");
}

} // namespace
