#include "xml/XslTransform.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <libxslt/xsltutils.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/TempDir.h"

namespace Vqe {
namespace {

using morvane::testing::TempDir;
using morvane::testing::readFile;

const std::string kFixtures = std::string(MORVANE_FIXTURES_DIR) + "/xslt/";

// Runs a program without a shell and returns what it wrote to stdout.
std::string RunCapture(const std::vector<std::string>& argv, const std::string& outPath) {
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || dup2(fd, 1) < 0)
            _exit(126);
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << argv[0] << " failed";
    return readFile(outPath);
}

std::string Serialise(xmlDocPtr result, xsltStylesheetPtr style) {
    xmlChar* text = nullptr;
    int len = 0;
    xsltSaveResultToString(&text, &len, result, style);
    std::string out(reinterpret_cast<const char*>(text ? text : BAD_CAST ""), len > 0 ? size_t(len) : 0);
    xmlFree(text);
    return out;
}

std::string Quote(const std::string& literal) {
    return literal.find('\'') == std::string::npos ? "'" + literal + "'" : "\"" + literal + "\"";
}

struct Param {
    bool string;  // --stringparam rather than --param
    std::string name, value;
};

TEST(XslTransform, MatchesXsltproc) {
    struct Case {
        const char* stylesheet;
        std::vector<Param> params;
    } cases[] = {
        {"ddl.xsl", {}},
        {"ddl.xsl", {{true, "schema", "s'x"}, {false, "minRows", "100"}}},
        {"ddl.xsl", {{false, "schema", "concat('a', 'b')"}, {false, "minRows", "count(//column) * 10"}}},
        {"report.xsl", {}},
        {"report.xsl", {{true, "title", "T & \"q\" <x>"}, {false, "factor", "2.5"}}},
        {"html.xsl", {{false, "limit", "1"}, {true, "heading", "Zwei Tabellen \xC3\xBC"}}},
    };
    TempDir tmp;
    std::string input = readFile(kFixtures + "catalogue.xml");
    for (const auto& c : cases) {
        std::vector<std::string> argv = {"xsltproc"};
        XslTransform xsl(readFile(kFixtures + c.stylesheet));
        ASSERT_NE(xsl.stylesheet(), nullptr) << c.stylesheet;
        for (const auto& p : c.params) {
            argv.insert(argv.end(), {p.string ? "--stringparam" : "--param", p.name, p.value});
            xsl.addParam(p.name.c_str(), (p.string ? Quote(p.value) : p.value).c_str());
        }
        argv.push_back(kFixtures + c.stylesheet);
        argv.push_back(kFixtures + "catalogue.xml");
        std::string expected = RunCapture(argv, (tmp / "out").string());

        xmlDocPtr result = xsl.apply(u8string(input.c_str()));
        ASSERT_NE(result, nullptr) << c.stylesheet;
        EXPECT_EQ(Serialise(result, xsl.stylesheet()), expected) << c.stylesheet;
        xmlFreeDoc(result);

        // The document form is the plain application, without parameters.
        if (c.params.empty()) {
            XmlDocument doc = XmlDocument::createDocumentXml(u8string(input.c_str()));
            xmlDocPtr plain = xsl.apply(doc);
            ASSERT_NE(plain, nullptr);
            EXPECT_EQ(Serialise(plain, xsl.stylesheet()), expected);
            xmlFreeDoc(plain);
            xmlFreeDoc(doc.getDoc());
        }
    }
}

const char kValueOf[] =
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform' xmlns:q='urn:q'>"
    "<xsl:output method='text'/><xsl:param name='p' select='0'/><xsl:param name='doc' select='/..'/>"
    "<xsl:template match='/'><xsl:value-of select='$p'/>|<xsl:choose>"
    "<xsl:when test=\"string($doc) = 'text'\">text</xsl:when>"
    "<xsl:otherwise><xsl:value-of select='$doc/*/@v'/></xsl:otherwise></xsl:choose>|"
    "<xsl:value-of select='.'/></xsl:template></xsl:stylesheet>";

std::string ApplyText(XslTransform& xsl, const char* xml) {
    xmlDocPtr result = xsl.apply(u8string(xml));
    if (!result)
        return "<null>";
    std::string out = Serialise(result, xsl.stylesheet());
    xmlFreeDoc(result);
    return out;
}

TEST(XslTransform, ParametersPersistAndReplace) {
    XslTransform xsl{std::string(kValueOf)};
    xsl.addParam("p", "1");
    xsl.addParam("p", "'second'");
    EXPECT_EQ(ApplyText(xsl, "<r>x</r>"), "second||x");
    EXPECT_EQ(ApplyText(xsl, "<r>y</r>"), "second||y");

    xsl.addParamXML("doc", "<d v='first'/>");
    xsl.addParamXML("doc", "<d v='broken'");
    EXPECT_EQ(ApplyText(xsl, "<r/>"), "second|first|");
    xsl.addParamXML("doc", "<d v='replaced'/>");
    EXPECT_EQ(ApplyText(xsl, "<r/>"), "second|replaced|");

    // A string parameter of the same name wins over the document.
    xsl.addParam("doc", "'text'");
    EXPECT_EQ(ApplyText(xsl, "<r/>"), "second|text|");

    xsl.resetParams();
    EXPECT_EQ(ApplyText(xsl, "<r/>"), "0||");

    // An undeclared prefix is reported and the parameter passed without it.
    xsl.addParamXML("nope:doc", "<d v='unbound'/>");
    EXPECT_EQ(ApplyText(xsl, "<r/>"), "0|unbound|");
}

TEST(XslTransform, InputTextAndFailures) {
    XslTransform xsl{std::string(kValueOf)};
    EXPECT_EQ(ApplyText(xsl, "<r>a\x07" "b</r>"), "0||a^b");
    EXPECT_EQ(ApplyText(xsl, "<r>a\x10" "b</r>"), "<null>");
    EXPECT_EQ(ApplyText(xsl, ""), "<null>");
    EXPECT_EQ(ApplyText(xsl, "<r>"), "<null>");
    EXPECT_EQ(std::string(EscapeInvalidChars("\x01\t\n\r\x0b\x10\x1f").c_str()), "^\t\n\r^\x10^");

    XslTransform malformed{std::string("<xsl:stylesheet")};
    EXPECT_EQ(malformed.stylesheet(), nullptr);
    EXPECT_FALSE(malformed.hasError());
    EXPECT_EQ(ApplyText(malformed, "<r/>"), "<null>");

    XslTransform notStylesheet{std::string("<plain><doc/></plain>")};
    EXPECT_EQ(notStylesheet.stylesheet(), nullptr);
    EXPECT_TRUE(notStylesheet.hasError());
    EXPECT_FALSE(notStylesheet.errorText().empty());
}

TEST(XslTransform, LongCompileMessagesAreKeptWhole) {
    std::string expr(3000, 'a');
    expr += "[[";
    std::string text =
        "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
        "<xsl:template match='/'><xsl:value-of select='" + expr + "'/></xsl:template></xsl:stylesheet>";
    XslTransform xsl(text);
    EXPECT_TRUE(xsl.hasError());
    EXPECT_NE(std::string(xsl.errorText().c_str()).find(expr), std::string::npos) << xsl.errorText().c_str();
}

// A listener on loopback that counts connection attempts.
struct Listener {
    Listener() {
        fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(fd, 8);
        socklen_t len = sizeof addr;
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
    }
    ~Listener() { close(fd); }
    bool Contacted() {
        int c = accept(fd, nullptr, nullptr);
        if (c >= 0)
            close(c);
        return c >= 0;
    }
    int fd;
    int port;
};

TEST(XslTransform, NeverReachesTheNetwork) {
    Listener server;
    std::string url = "http://127.0.0.1:" + std::to_string(server.port) + "/x.xml";

    XslTransform reads{std::string(
        "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
        "<xsl:output method='text'/><xsl:template match='/'>[<xsl:value-of select=\"document('" + url +
        "')\"/>]</xsl:template></xsl:stylesheet>")};
    ASSERT_NE(reads.stylesheet(), nullptr);
    xmlDocPtr result = reads.apply(u8string("<r/>"));
    if (result)
        xmlFreeDoc(result);

    XslTransform imports{std::string(
        "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
        "<xsl:import href='" + url + "'/></xsl:stylesheet>")};
    EXPECT_EQ(imports.stylesheet(), nullptr);

    XslTransform dtd{std::string(kValueOf)};
    std::string withDtd = "<!DOCTYPE r SYSTEM '" + url + "'><r>z</r>";
    xmlDocPtr dtdResult = dtd.apply(u8string(withDtd.c_str()));
    if (dtdResult)
        xmlFreeDoc(dtdResult);

    EXPECT_FALSE(server.Contacted());
}

} // namespace
} // namespace Vqe
