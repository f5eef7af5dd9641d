// SQL text through the table-driven scanner and parser of the test grammar:
// no input may crash, hang or leave a parse tree that is not well-formed XML.
#include <libxml/parser.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/VQGrammarParser.h"
#include "lexer/VQGrammarLexer.h"
#include "support/ParserError.h"

#include "DiscardingLog.h"

namespace {

struct Grammar {
    Grammar() : parser("TestSQL", false), lexer("TestSQL", false)
    {
        parser.yycreate(&lexer);
        lexer.yycreate(&parser);
    }
    vqparser::CSQLGrammarParser parser;
    vqparser::CSQLGrammarLexer lexer;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    morvanefuzz::DiscardLog();
    static Grammar* g = new Grammar;
    const std::string text(reinterpret_cast<const char*>(data), size);
    g->parser.m_Implementation.m_mapErrors.clear();
    g->parser.m_Implementation.set_Query(text);
    g->lexer.set_Query(text, 60);
    int r = -1;
    try {
        r = g->parser.yyparse();
    } catch (const vqparser::ScannerError&) {
    }
    g->parser.ReleaseParseMemory();
    const std::string& xml = g->parser.m_Implementation.m_strResult;
    if (r == 0 && !xml.empty()) {
        xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "tree.xml", "UTF-8",
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
        // Text that is not UTF-8 is converted by the stages after the parse;
        // any other fault of the tree (and any fault of a tree of ASCII
        // text) is a finding.
        if (!doc) {
            const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
            const xmlError* e = xmlGetLastError();
            if (ascii || !e || e->code != XML_ERR_INVALID_CHAR)
                std::abort();
        }
        xmlFreeDoc(doc);
    }
    return 0;
}
