// The JavaScript generator: a browser client for converted PowerBuilder
// scripts, the server it calls and, for Java web services, the server classes.
#include "frameworks/SSGenerator.h"

#include "runtime/logging/LogWrapper.h"

#include <vector>

namespace {

bool Is(const Vqe::U8CString& value, const char* text) { return !value.IsEmpty() && value.CollateNoCase(text) == 0; }

} // namespace

int SSGenerator_JS::Generate()
{
    const Vqe::U8CString uiType = Option("UI_TYPE");
    const Vqe::U8CString server = Option("SERVER");
    const Vqe::U8CString framework = Option("FRAMEWORK");
    if (SourceType() != 84)
        return 0;
    if (Is(framework, "PbToClientServerBoilerplate")) {
        if (Is(uiType, "REACT") && GenerateFramework(204, "client-reactjs") == -1)
            return -1;
        if (Is(server, "ASPNET") && GenerateFramework(205, "server\\server-dot-net") == -1)
            return -1;
    }
    if (Is(uiType, "REACT")) {
        static const LuaResource app[] = {{24, "App.jsx"}};
        CreateFilesFromResource(app, ResultsDir().c_str());
    } else if (Is(uiType, "Reactandmobx")) {
        if (Is(server, "JAVA_WEB_SERVICES")) {
            if (GenerateFramework(200, "VelmoraFramework") == -1)
                return -1;
        } else if (Is(server, "ASPNET")) {
            if (GenerateFramework(201, "VelmoraFramework") == -1)
                return -1;
        }
    }
    if (Is(server, "JAVA_WEB_SERVICES"))
        GenerateFiles();
    return 0;
}

void SSGenerator_JS::GenerateFiles()
{
    const Vqe::U8CString api = Option("API_TARGET_DB");
    if (Is(api, "JDBC"))
        GenerateJDBCFiles();
    else if (Is(api, "hibernate"))
        GenerateHibernateFiles();
    else
        GenerateApiFiles();
}

namespace {

const std::vector<unsigned>& ServiceResources()
{
    static const std::vector<unsigned> resources = {28, 31, 36, 33, 29, 34, 32, 30, 35, 26, 27, 25};
    return resources;
}

const std::vector<const char*>& ServiceDirectories()
{
    static const std::vector<const char*> directories = {
        "\\com\\ServerApplication.java",         "\\com\\jwt\\JwtAuthenticationController.java",
        "\\com\\jwt\\JwtAuthenticationEntryPoint.java", "\\com\\jwt\\JwtRequest.java",
        "\\com\\jwt\\JwtRequestFilter.java",     "\\com\\jwt\\JwtResponse.java",
        "\\com\\jwt\\JwtTokenUtil.java",         "\\com\\jwt\\JwtUserDetailsService.java",
        "\\com\\jwt\\WebSecurityConfig.java",    "\\com\\service\\CORSFilter.java",
        "\\com\\service\\QueryService.java",     "\\com\\service\\QueryServiceImpl.java"};
    return directories;
}

} // namespace

void SSGenerator_JS::GenerateJDBCFiles()
{
    for (std::size_t i = 0; i < ServiceResources().size(); ++i)
        WriteFile(ServiceResources()[i], ServiceDirectories()[i]);
}

void SSGenerator_JS::GenerateHibernateFiles()
{
    static const std::vector<unsigned> resources = {28, 26};
    static const std::vector<const char*> directories = {"\\com\\ServerApplication.java",
                                                         "\\com\\service\\CORSFilter.java"};
    for (std::size_t i = 0; i < resources.size(); ++i)
        WriteFile(resources[i], directories[i]);
}

void SSGenerator_JS::GenerateApiFiles() { GenerateJDBCFiles(); }

void SSGenerator_JS::WriteFile(std::uint32_t resourceId, const char* relativeName)
{
    const Vqe::U8CString text = LoadText(resourceId, "\nERROR: ResourceLUA loading is completed uncorrectly");
    if (!WriteTextFile(JoinRelative(ResultsDir(), relativeName), std::string(text.c_str())))
        CLogWrapper::WriteTrace("\nError creating Java file");
}
