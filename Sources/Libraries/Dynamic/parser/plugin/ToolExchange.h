// The exchange of the stand-alone parser and translator tools: their
// command lines, the stuffed-string form in which texts cross their
// standard streams, and the check of a query's transfer through files.
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <string>

#include <boost/program_options.hpp>

namespace interprocess {

using ExchangeMap = std::multimap<uint64_t, std::string>;

namespace logger {
std::ofstream Open(const std::string& path);
void Write(std::ofstream& log, const std::string& text);
} // namespace logger

void GenerateCatchMsg(const boost::program_options::error& error, std::ofstream& log);
void SetMsgToStd(const std::string& text, std::ofstream& log);
void WriteToStdStream(const std::string& text, bool toError, std::ofstream& log);
void ReadFromStdStream(std::string& text, int width, std::ofstream& log);
void GenerateStuffedStr(const ExchangeMap& map, std::string& text);
void ConvertStuffedStr(ExchangeMap& map, const std::string& stuffed);
void RemoveByteStaffing(std::string& text);
void LeaveUnexpectedTokens(ExchangeMap& map);
void CreateTransferCmpFile(const std::string& path, const std::string& text, std::ofstream& log);
// False when the command line (and its configuration file) were read; true
// when a command-line error was reported and the tool should stop.
bool CreateOptionsMap(int argc, const char* const* argv, const boost::program_options::options_description& description,
                      boost::program_options::variables_map& map, int style, const std::string& configOption,
                      std::ofstream& log);
void WriteToolHeader();

} // namespace interprocess

void CheckTransfer(const std::string& preProcessedPath, const std::string& postProcessedPath,
                   const std::string& startQuery, const std::string& parserPostProcessed);
