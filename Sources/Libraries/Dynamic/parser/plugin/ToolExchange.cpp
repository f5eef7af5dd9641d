/*
 * Carries texts between the stand-alone tools as one string of numbered records, and handles their
 * command line and console output. GenerateStuffedStr puts "@<" before and after each key, and
 * ConvertStuffedStr cuts the string at those markers and undoes the escape through
 * RemoveByteStaffing, so the three must agree on both. CreateOptionsMap reports the errors it
 * catches with the tool header, the option list and the message. CheckTransfer compares a query's
 * two texts with the files that carried them.
 */
#include "plugin/ToolExchange.h"

#include <cstdio>
#include <iostream>
#include <unistd.h>
#include <sstream>

#include "grammar/VQGrammarKeeper.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/RulesFolder.h"

namespace interprocess {

namespace po = boost::program_options;

std::ofstream logger::Open(const std::string& path)
{
    return std::ofstream(path, std::ios::out | std::ios::trunc);
}

void logger::Write(std::ofstream&, const std::string&)
{
}

void GenerateCatchMsg(const po::error& error, std::ofstream&)
{
    std::cerr << "Command line error: " << error.what() << "\n" << std::endl;
}

void SetMsgToStd(const std::string& text, std::ofstream&)
{
    std::cerr << text << std::endl;
}

void WriteToStdStream(const std::string& text, bool toError, std::ofstream&)
{
    // An empty text writes nothing, not even the line end.
    if (text.empty())
        return;
    (toError ? std::cerr : std::cout) << text << std::endl;
}

void ReadFromStdStream(std::string& text, int width, std::ofstream&)
{
    // The width caps the next extraction only, as the stream resets it afterwards; zero or less
    // sets no cap. The extraction also stops at white space.
    if (width > 0)
        std::cin.width(width);
    std::cin >> text;
}

// Appends to text without clearing it. An "@" inside a value becomes "@>", so the marker "@<"
// cannot occur within one: {3, "a@<b"} gives "@<3@<a@><b".
void GenerateStuffedStr(const ExchangeMap& map, std::string& text)
{
    for (const auto& [key, value] : map) {
        text += "@<" + std::to_string(key) + "@<";
        for (char c : value)
            text += c == '@' ? std::string("@>") : std::string(1, c);
    }
}

void RemoveByteStaffing(std::string& text)
{
    // The search resumes behind the "@" that was kept, so a ">" that belonged to the value
    // survives: "x@>>y" becomes "x@>y". Searching from the start again would shorten it to "x@y".
    for (size_t at = text.find("@>"); at != std::string::npos; at = text.find("@>", at + 1))
        text.erase(at + 1, 1);
}

void ConvertStuffedStr(ExchangeMap& map, const std::string& stuffed)
{
    // Anything before the first marker is ignored, and records are added to what the map already
    // holds.
    size_t at = stuffed.find("@<");
    while (at != std::string::npos) {
        const size_t keyStart = at + 2;
        const size_t keyEnd = stuffed.find("@<", keyStart);
        // A key without its closing marker ends the reading; the records before it stay in the
        // map.
        if (keyEnd == std::string::npos)
            break;
        const size_t valueStart = keyEnd + 2;
        const size_t next = stuffed.find("@<", valueStart);
        std::string key = stuffed.substr(keyStart, keyEnd - keyStart);
        std::string value = stuffed.substr(valueStart, next == std::string::npos ? std::string::npos : next - valueStart);
        // Unstuffing has to wait until the record is cut out. Done on the whole string, "a@><b"
        // would turn into "a@<b" and its "@<" would be taken for a marker.
        RemoveByteStaffing(key);
        RemoveByteStaffing(value);
        std::istringstream in(key);
        // A key without digits leaves the number at 0.
        uint64_t number = 0;
        in >> number;
        // Equal keys keep their order, since a multimap inserts behind its equals.
        map.emplace(number, std::move(value));
        at = next;
    }
}

void LeaveUnexpectedTokens(ExchangeMap& map)
{
    // "line [0-9]+ - unexpected token ([^\n]+)"
    static const std::string marker = " - unexpected token ";
    // Matches the pattern above by hand. A text without a match stays whole.
    for (auto& [key, text] : map) {
        for (size_t at = text.find("line "); at != std::string::npos; at = text.find("line ", at + 1)) {
            size_t p = at + 5;
            const size_t digits = p;
            while (p < text.size() && text[p] >= '0' && text[p] <= '9')
                ++p;
            if (p == digits || text.compare(p, marker.size(), marker) != 0)
                continue;
            const size_t tokenStart = p + marker.size();
            const size_t tokenEnd = text.find('\n', tokenStart);
            // The pattern wants at least one character of token, so a line that ends right after
            // the marker is passed over.
            if (tokenEnd == tokenStart)
                continue;
            // The token replaces the whole text, so the positions found so far no longer hold and
            // the loop must end here.
            text = text.substr(tokenStart, tokenEnd == std::string::npos ? std::string::npos : tokenEnd - tokenStart);
            break;
        }
    }
}

void CreateTransferCmpFile(const std::string& path, const std::string& text, std::ofstream&)
{
    std::ofstream out(path, std::ios::out | std::ios::trunc);
    // A failed open is only reported on standard output; the caller gets no result.
    if (!out) {
        std::cout << "Could not open file" << std::endl;
        return;
    }
    out << text;
}

bool CreateOptionsMap(int argc, const char* const* argv, const po::options_description& description, po::variables_map& map,
                      int style, const std::string& configOption, std::ofstream& log)
{
    try {
        po::store(po::command_line_parser(argc, argv).options(description).style(style).run(), map);
        // Required options are checked here, before the configuration file is opened, so they must
        // stand on the command line.
        po::notify(map);
        if (map.count(configOption)) {
            const std::string& path = map[configOption].as<std::string>();
            std::ifstream config(path, std::ios::binary);
            if (!config)
                return false;
            // Values already stored from the command line win over those in the file. The last
            // argument refuses names the description does not know.
            po::store(po::parse_config_file(config, description, false), map);
            po::notify(map);
        }
        return false;
    } catch (const po::required_option& e) {
        WriteToolHeader();
        std::cout << description << "\n";
        GenerateCatchMsg(e, log);
    } catch (const po::invalid_command_line_syntax& e) {
        WriteToolHeader();
        std::cout << description << "\n";
        GenerateCatchMsg(e, log);
    } catch (const po::invalid_option_value& e) {
        WriteToolHeader();
        std::cout << description << "\n";
        GenerateCatchMsg(e, log);
    } catch (const po::unknown_option& e) {
        WriteToolHeader();
        std::cout << description << "\n";
        GenerateCatchMsg(e, log);
    }
    return true;
}

void WriteToolHeader()
{
    std::string name = GetPathOfExe();
    char buf[4096];
    // readlink writes no terminating zero, so the name is taken by its returned length; on failure
    // the path from GetPathOfExe stays.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0)
        name.assign(buf, static_cast<size_t>(n));
    const size_t sep = name.find_last_of("/\\");
    if (sep != std::string::npos)
        name = name.substr(sep + 1);
    // The size test keeps a file named just ".exe" from ending up with no name.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0)
        name.resize(name.size() - 4);
    std::cout << name << " 0.1 Build 0.1\n"
              << "Morvane database and code migration toolkit\n"
              << std::endl;
}

} // namespace interprocess

void CheckTransfer(const std::string& preProcessedPath, const std::string& postProcessedPath, const std::string& startQuery,
                   const std::string& parserPostProcessed)
{
    std::string pre, post;
    vqparser::VQDBGrammarKeeper::ReadFromFile(pre, preProcessedPath);
    vqparser::VQDBGrammarKeeper::ReadFromFile(post, postProcessedPath);
    // On a mismatch both files are left in place for inspection; they are removed only when both
    // comparisons hold.
    if (parserPostProcessed != post || startQuery != pre) {
        CLogWrapper::WriteTraceF("\nTransfer error: Start query in VQParser: %s\nPreProcessed query in tool: %s\nPostProcessed query in tool: %s\nPostProcessed query in VQParser: %s\n",
                                 startQuery.c_str(), pre.c_str(), post.c_str(), parserPostProcessed.c_str());
        return;
    }
    std::remove(preProcessedPath.c_str());
    std::remove(postProcessedPath.c_str());
    CLogWrapper::WriteTrace("\nTransfer is correct\n");
}
