#include "entry/BuildInfo.h"

#include <ctime>

#include "strings/VQEstring.h"

#ifndef MORVANE_LEGAL_NOTICE
#define MORVANE_LEGAL_NOTICE "Copyright (C) {years}. All rights reserved."
#endif

namespace Vqa {

namespace {

constexpr const char* kProductLine = "Database and Application Migration Software.";

std::string LegalNotice(int lastYear)
{
    std::string notice = MORVANE_LEGAL_NOTICE;
    const std::string years = "1999-" + std::to_string(lastYear);
    const std::string marker = "{years}";
    // The search goes on behind the inserted years, so repeated markers are all replaced; a notice
    // without one stays as it is.
    for (std::size_t at = notice.find(marker); at != std::string::npos; at = notice.find(marker, at + years.size()))
        notice.replace(at, marker.size(), years);
    return notice;
}

int CurrentYear()
{
    const std::time_t now = std::time(nullptr);
    struct tm parts {};
    ::localtime_r(&now, &parts);
    return parts.tm_year + 1900;
}

} // namespace

std::string FormatBuildVersion(const std::string& name, int major, int minor, int build, int revision)
{
    Vqe::VQEstring text;
    text.Format("%s %02d.%02d Build %02d Revision %d", name.c_str(), major, minor, build, revision);
    return text.str();
}

std::string GetBuildVersion(const std::string& name)
{
    return FormatBuildVersion(name, kVersionMajor, kVersionMinor, kVersionBuild, kVersionRevision);
}

std::string GetProductText(int lastYear)
{
    return std::string(kProductLine) + "\n" + LegalNotice(lastYear);
}

std::string GetCopyrightMessage()
{
    std::string version = GetBuildVersion("");
    // An empty name leaves the format's separating space in front. It is removed here, and the
    // return adds exactly one.
    version.erase(0, 1);
    return " " + version + " - " + GetProductText(CurrentYear());
}

} // namespace Vqa
