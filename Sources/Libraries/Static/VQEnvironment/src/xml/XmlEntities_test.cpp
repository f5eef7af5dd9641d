// XML's escapes put back in one pass: what each one stands for, and what is
// not an escape kept as it is.
#include "xml/XmlEntities.h"

#include <gtest/gtest.h>

namespace {

TEST(XmlEntities, EachEscapeOnceAndEverythingElseAsWritten)
{
    const struct {
        const char* text;
        std::string decoded;
    } cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a&lt;b&gt;c&amp;d&quot;e&apos;f", "a<b>c&d\"e'f"},
        // One pass: an escaped escape is the escape's text.
        {"&amp;lt; &amp;#xA; &amp;amp;", "&lt; &#xA; &amp;"},
        // References of the bytes the builders write, and of any character.
        {"a&#xA;b&#x9;c&#xD;d&#10;e", "a\nb\tc\rd\ne"},
        {"&#xe9;&#233;&#x20AC;&#X1F600;&#128512;", "\xC3\xA9\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
        {"&#x10FFFF;", "\xF4\x8F\xBF\xBF"},
        // Not escapes: kept, byte for byte.
        {"&nbsp; &unknown; & alone &;", "&nbsp; &unknown; & alone &;"},
        {"&#; &#x; &#xG1; &#12a; &#-1;", "&#; &#x; &#xG1; &#12a; &#-1;"},
        {"&#0; &#xD800; &#xDFFF; &#x110000; &#99999999999;", "&#0; &#xD800; &#xDFFF; &#x110000; &#99999999999;"},
        {"&lt &#10 end&", "&lt &#10 end&"},
        {"&amp&lt;", "&amp<"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Vqe::XmlTextDecoded(c.text), c.decoded) << c.text;
}

} // namespace
