<?xml version="1.0" encoding="UTF-8"?>
<!-- First stage of a PostgreSQL source: every identifier token gets the
     name it stands for (@name: a bare name folded to lower case as
     PostgreSQL folds it, a quoted one without its quotes and with its
     doubled quotes single), every string literal its value (@value; an
     escape string's escapes read, a Unicode-escaped one's, a dollar-quoted
     one's body, a bit string's binary digits). The
     later stages work on these and the last one writes them out in the
     target's quoting, so no name or literal reaches the target text as the
     source spelt it. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:str="http://exslt.org/strings" exclude-result-prefixes="str">
  <xsl:variable name="upper" select="'ABCDEFGHIJKLMNOPQRSTUVWXYZ'"/>
  <xsl:variable name="lower" select="'abcdefghijklmnopqrstuvwxyz'"/>

  <!-- A copy of each node: its attributes, then its children in the form
       without a select, which libxslt lists as they stand (a select of
       "@*|node()" is a union evaluated, merged and sorted for every node). -->
  <xsl:template match="@*|node()">
    <xsl:copy><xsl:apply-templates select="@*"/><xsl:apply-templates/></xsl:copy>
  </xsl:template>

  <!-- A bare name, and the keywords of the scripts that the grammar takes
       as names where no dialect reserves them (a column "owner" or
       "schema"): the target may reserve them, and Encode quotes every name
       that carries its @name. -->
  <xsl:template match="identifier/T__IDENT | identifier/T__COMMENT | identifier/T__USE | identifier/T__LOCK
                       | identifier/T__DATABASE | identifier/T__SCHEMA | identifier/T__OWNER | identifier/T__REVOKE
                       | identifier/T__TYPE | identifier/T__SEQUENCE | identifier/T__TRIGGER
                       | identifier/T__DOMAIN | identifier/T__PRAGMA | identifier/T__ANALYZE | identifier/T__BEGIN | identifier/T__PLAIN_BEGIN | identifier/T__COMMIT
                       | identifier/T__TRANSACTION | identifier/T__SEPARATOR | identifier/T__INHERITS
                       | identifier/T__ROLLBACK | identifier/T__SAVEPOINT | identifier/T__RELEASE | identifier/T__ABORT
                       | identifier/T__BY | identifier/T__SET | identifier/T__ADD | identifier/T__DROP | identifier/T__GENERATED | identifier/T__IDENTITY
                       | identifier/T__IF | identifier/T__INSERT | identifier/T__REPLACE | identifier/T__UPDATE | identifier/T__DELETE | identifier/T__VIEW
                       | identifier/T__KEY | identifier/T__INDEX | identifier/T__END
                       | identifier/T__ALTER | identifier/T__UNSIGNED | identifier/T__AUTO_INCREMENT | identifier/T__UNLOCK">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:attribute name="name"><xsl:value-of select="translate(., $upper, $lower)"/></xsl:attribute>
      <xsl:value-of select="."/>
    </xsl:copy>
  </xsl:template>

  <!-- A comment that opens with "/" "*!" or "/" "*M!" is a plain one in
       PostgreSQL but runs its text in the MySQL family: a space after its
       "*" keeps it a comment there. So does a space after a line
       comment's two hyphens where no blank follows them: the MySQL family
       reads them as a comment only before a blank or a control character,
       and otherwise as two minus signs, and its client would send the rest
       of the line as statements of their own. -->
  <xsl:template match="T__SPACE">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:choose>
        <!-- Most text between tokens is blanks: written without the call. -->
        <xsl:when test="not(contains(., '/*!') or contains(., '/*M!') or contains(., '--'))"><xsl:value-of select="."/></xsl:when>
        <xsl:otherwise>
          <xsl:call-template name="spaced-line-comments">
            <xsl:with-param name="text">
              <xsl:call-template name="plain-comments"><xsl:with-param name="text" select="string(.)"/></xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:copy>
  </xsl:template>
  <xsl:template name="spaced-line-comments">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="contains($text, '--')">
        <xsl:variable name="after" select="substring-after($text, '--')"/>
        <xsl:value-of select="concat(substring-before($text, '--'), '--')"/>
        <xsl:if test="$after != '' and translate(substring($after, 1, 1), ' &#9;&#10;&#13;', '') != ''">
          <xsl:text> </xsl:text>
        </xsl:if>
        <xsl:call-template name="spaced-line-comments"><xsl:with-param name="text" select="$after"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <xsl:template name="plain-comments">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="contains($text, '/*!') or contains($text, '/*M!')">
        <xsl:variable name="before" select="substring-before(concat($text, '/*!'), '/*!')"/>
        <xsl:variable name="beforeM" select="substring-before(concat($text, '/*M!'), '/*M!')"/>
        <xsl:variable name="at" select="string-length($before) * number(string-length($before) &lt;= string-length($beforeM))
                                        + string-length($beforeM) * number(string-length($beforeM) &lt; string-length($before))"/>
        <xsl:value-of select="concat(substring($text, 1, $at + 2), ' ')"/>
        <xsl:call-template name="plain-comments"><xsl:with-param name="text" select="substring($text, $at + 3)"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A serial type written quoted ("serial", "bigserial") is serial all
       the same: PostgreSQL takes the name as it stands, quoted or not (but
       "Serial" is no serial), before it looks a type up. It goes on as the
       bare word, which every later stage knows. -->
  <xsl:template match="column_definition/data_type/type_words[count(*) = 1]/T__QUOTED_IDENT
                       [contains(' &quot;serial&quot; &quot;bigserial&quot; &quot;smallserial&quot; &quot;serial2&quot; &quot;serial4&quot; &quot;serial8&quot; ', concat(' ', ., ' '))]">
    <T__IDENT><xsl:apply-templates select="@*"/><xsl:value-of select="substring(., 2, string-length(.) - 2)"/></T__IDENT>
  </xsl:template>

  <!-- A function or index method written quoted as a plain lower-case
       word ("nextval", "btree", as pg_dump writes every name quoted
       writes them) is the one PostgreSQL finds by the bare word: it goes on
       bare. The words PostgreSQL reads as forms of its own before a bracket
       (COALESCE, EXTRACT, a type's name) name another function quoted than
       bare, and stay quoted. -->
  <xsl:template match="function_name/T__QUOTED_IDENT[string-length(.) &gt; 2
                         and translate(substring(., 2, string-length(.) - 2), 'abcdefghijklmnopqrstuvwxyz0123456789_', '') = ''
                         and translate(substring(., 2, 1), 'abcdefghijklmnopqrstuvwxyz_', '') = ''
                         and not(contains(' between bigint bit boolean cast char character coalesce current_date current_role current_time current_timestamp current_user dec decimal exists extract float greatest grouping inout int integer interval least localtime localtimestamp national nchar none normalize nullif numeric out overlay position precision real row session_user setof smallint substring system_user time timestamp treat trim user values varchar xmlattributes xmlconcat xmlelement xmlexists xmlforest xmlnamespaces xmlparse xmlpi xmlroot xmlserialize xmltable ', concat(' ', substring(., 2, string-length(.) - 2), ' ')))]
                       | index_method/T__QUOTED_IDENT[string-length(.) &gt; 2
                         and translate(substring(., 2, string-length(.) - 2), 'abcdefghijklmnopqrstuvwxyz0123456789_', '') = '']">
    <T__IDENT><xsl:apply-templates select="@*"/><xsl:value-of select="substring(., 2, string-length(.) - 2)"/></T__IDENT>
  </xsl:template>

  <xsl:template match="T__QUOTED_IDENT">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:attribute name="name">
        <xsl:call-template name="replace">
          <xsl:with-param name="text" select="substring(., 2, string-length(.) - 2)"/>
          <xsl:with-param name="from" select="'&quot;&quot;'"/>
          <xsl:with-param name="to" select="'&quot;'"/>
        </xsl:call-template>
      </xsl:attribute>
      <xsl:value-of select="."/>
    </xsl:copy>
  </xsl:template>

  <xsl:template match="T__STRING">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:attribute name="value">
        <xsl:choose>
          <xsl:when test="starts-with(., 'E') or starts-with(., 'e')">
            <xsl:call-template name="escape-string">
              <xsl:with-param name="text" select="substring(., 3, string-length(.) - 3)"/>
            </xsl:call-template>
          </xsl:when>
          <!-- U&'...' [UESCAPE 'c']: its Unicode escapes read. -->
          <xsl:when test="starts-with(., 'U&amp;') or starts-with(., 'u&amp;')">
            <xsl:call-template name="unicode-string"/>
          </xsl:when>
          <!-- N'...' reads as the standard string after the N, of the type
               character: its trailing blanks go when it is stored in a
               column of another type, as PostgreSQL casts it. -->
          <xsl:when test="starts-with(., 'N') or starts-with(., 'n')">
            <xsl:call-template name="without-trailing-spaces">
              <xsl:with-param name="text">
                <xsl:call-template name="replace">
                  <xsl:with-param name="text" select="substring(., 3, string-length(.) - 3)"/>
                  <xsl:with-param name="from">''</xsl:with-param>
                  <xsl:with-param name="to">'</xsl:with-param>
                </xsl:call-template>
              </xsl:with-param>
            </xsl:call-template>
          </xsl:when>
          <xsl:otherwise>
            <xsl:call-template name="replace">
              <xsl:with-param name="text" select="substring(., 2, string-length(.) - 2)"/>
              <xsl:with-param name="from">''</xsl:with-param>
              <xsl:with-param name="to">'</xsl:with-param>
            </xsl:call-template>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:attribute>
      <xsl:value-of select="."/>
    </xsl:copy>
  </xsl:template>

  <xsl:template name="without-trailing-spaces">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="substring($text, string-length($text)) = ' '">
        <xsl:call-template name="without-trailing-spaces">
          <xsl:with-param name="text" select="substring($text, 1, string-length($text) - 1)"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A plain or national string read while standard_conforming_strings
       is off: the escape string it is, and so written for a target that
       keeps the source's text, which reads it alike in either mode. -->
  <xsl:template match="T__BACKSLASH_STRING">
    <xsl:variable name="quoted" select="concat(&quot;'&quot;, substring-after(., &quot;'&quot;))"/>
    <T__STRING>
      <xsl:apply-templates select="@*"/>
      <xsl:attribute name="value">
        <xsl:call-template name="escape-string">
          <xsl:with-param name="text" select="substring($quoted, 2, string-length($quoted) - 2)"/>
        </xsl:call-template>
      </xsl:attribute>
      <xsl:value-of select="concat('E', $quoted)"/>
    </T__STRING>
  </xsl:template>

  <!-- A dollar-quoted string: one string token whose value is its body
       (the parts of its body, but for the "$" that opens the closing tag) and
       whose text is the source's. -->
  <xsl:template match="string_literal[T__DOLLAR_OPEN]">
    <xsl:variable name="body" select="string(dollar_body)"/>
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <T__STRING>
        <xsl:apply-templates select="T__DOLLAR_OPEN/@*"/>
        <xsl:attribute name="value"><xsl:value-of select="substring($body, 1, string-length($body) - 1)"/></xsl:attribute>
        <xsl:value-of select="."/>
      </T__STRING>
    </xsl:copy>
  </xsl:template>

  <!-- A bit string (B'0101', X'1F'): a string of its binary digits, which
       PostgreSQL reads as the same bit string where a bit column takes it,
       and which is its text where a target keeps bit strings as text. -->
  <xsl:template match="hex_literal[T__HEX]">
    <xsl:variable name="spelt" select="string(T__HEX)"/>
    <xsl:variable name="digits" select="substring($spelt, 3, string-length($spelt) - 3)"/>
    <xsl:variable name="bits">
      <xsl:choose>
        <xsl:when test="starts-with($spelt, 'B') or starts-with($spelt, 'b')"><xsl:value-of select="$digits"/></xsl:when>
        <xsl:otherwise><xsl:call-template name="hex-bits"><xsl:with-param name="digits" select="$digits"/></xsl:call-template></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <literal>
      <string_literal>
        <T__STRING>
          <xsl:apply-templates select="T__HEX/@*"/>
          <xsl:attribute name="value"><xsl:value-of select="$bits"/></xsl:attribute>
          <xsl:value-of select="concat(&quot;B'&quot;, $bits, &quot;'&quot;)"/>
        </T__STRING>
      </string_literal>
    </literal>
  </xsl:template>
  <xsl:template name="hex-bits">
    <xsl:param name="digits"/>
    <xsl:if test="$digits != ''">
      <xsl:variable name="n" select="string-length(substring-before('0123456789abcdef', translate(substring($digits, 1, 1), 'ABCDEF', 'abcdef')))"/>
      <xsl:value-of select="concat(floor($n div 8), floor($n div 4) mod 2, floor($n div 2) mod 2, $n mod 2)"/>
      <xsl:call-template name="hex-bits"><xsl:with-param name="digits" select="substring($digits, 2)"/></xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- The value of a string with Unicode escapes, U&'...' with an optional
       UESCAPE 'c' after it (the scanner takes both as one token): the
       escape character (a backslash unless UESCAPE names another) twice is
       itself, before four hexadecimal digits or "+" and six it is the code
       point they spell, a pair of UTF-16 surrogates one code point. An
       escape PostgreSQL refuses (too few digits, a lone surrogate, past
       U+10FFFF) becomes the NUL's picture, so that the conversion fails
       and says so rather than write another value. -->
  <xsl:template name="unicode-string">
    <xsl:variable name="length" select="string-length(.)"/>
    <xsl:variable name="head" select="substring(., 1, $length - 3)"/>
    <xsl:variable name="named" select="substring(., $length) = &quot;'&quot; and substring(., $length - 2, 1) = &quot;'&quot;
                                       and substring(., $length - 1, 1) != &quot;'&quot;
                                       and substring(translate(normalize-space($head), $lower, $upper), string-length(normalize-space($head)) - 6) = 'UESCAPE'"/>
    <xsl:variable name="string">
      <xsl:choose>
        <xsl:when test="$named">
          <xsl:variable name="trimmed"><xsl:call-template name="without-trailing-blanks"><xsl:with-param name="text" select="$head"/></xsl:call-template></xsl:variable>
          <xsl:call-template name="without-trailing-blanks"><xsl:with-param name="text" select="substring($trimmed, 1, string-length($trimmed) - 7)"/></xsl:call-template>
        </xsl:when>
        <xsl:otherwise><xsl:value-of select="."/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="escape">
      <xsl:choose>
        <xsl:when test="$named"><xsl:value-of select="substring(., $length - 1, 1)"/></xsl:when>
        <xsl:otherwise>\</xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="encoded">
      <xsl:call-template name="unicode-escapes">
        <xsl:with-param name="text" select="substring($string, 4, string-length($string) - 4)"/>
        <xsl:with-param name="escape" select="string($escape)"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="decoded" select="str:decode-uri($encoded)"/>
    <xsl:choose>
      <xsl:when test="$decoded = '' and $encoded != ''"><xsl:text>&#x2400;</xsl:text></xsl:when>
      <xsl:otherwise><xsl:value-of select="$decoded"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <xsl:template name="without-trailing-blanks">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="$text != '' and contains(' &#9;&#10;&#13;', substring($text, string-length($text)))">
        <xsl:call-template name="without-trailing-blanks"><xsl:with-param name="text" select="substring($text, 1, string-length($text) - 1)"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <xsl:template name="unicode-escapes">
    <xsl:param name="text"/>
    <xsl:param name="escape"/>
    <xsl:variable name="plain" select="substring-before(concat($text, $escape), $escape)"/>
    <xsl:call-template name="replace">
      <xsl:with-param name="text">
        <xsl:call-template name="replace">
          <xsl:with-param name="text" select="$plain"/>
          <xsl:with-param name="from">''</xsl:with-param>
          <xsl:with-param name="to">'</xsl:with-param>
        </xsl:call-template>
      </xsl:with-param>
      <xsl:with-param name="from" select="'%'"/>
      <xsl:with-param name="to" select="'%25'"/>
    </xsl:call-template>
    <xsl:if test="contains($text, $escape)">
      <xsl:variable name="after" select="substring-after($text, $escape)"/>
      <xsl:variable name="hexdigits" select="'0123456789abcdefABCDEF'"/>
      <xsl:variable name="four" select="string-length(substring($after, 1, 4)) = 4 and translate(substring($after, 1, 4), $hexdigits, '') = ''"/>
      <xsl:variable name="six" select="starts-with($after, '+') and string-length(substring($after, 2, 6)) = 6 and translate(substring($after, 2, 6), $hexdigits, '') = ''"/>
      <xsl:variable name="cp">
        <xsl:choose>
          <xsl:when test="$four"><xsl:call-template name="number-of"><xsl:with-param name="digits" select="substring($after, 1, 4)"/><xsl:with-param name="base" select="16"/></xsl:call-template></xsl:when>
          <xsl:when test="$six"><xsl:call-template name="number-of"><xsl:with-param name="digits" select="substring($after, 2, 6)"/><xsl:with-param name="base" select="16"/></xsl:call-template></xsl:when>
          <xsl:otherwise>-1</xsl:otherwise>
        </xsl:choose>
      </xsl:variable>
      <!-- A high surrogate and the low one after it. -->
      <xsl:variable name="low-at" select="1 + 4 * number($four) + 7 * number($six)"/>
      <xsl:variable name="low-digits" select="substring($after, $low-at + string-length($escape), 4)"/>
      <xsl:variable name="low">
        <xsl:choose>
          <xsl:when test="$cp &gt;= 55296 and $cp &lt;= 56319 and substring($after, $low-at, string-length($escape)) = $escape
                          and string-length($low-digits) = 4 and translate($low-digits, $hexdigits, '') = ''">
            <xsl:call-template name="number-of"><xsl:with-param name="digits" select="$low-digits"/><xsl:with-param name="base" select="16"/></xsl:call-template>
          </xsl:when>
          <xsl:otherwise>-1</xsl:otherwise>
        </xsl:choose>
      </xsl:variable>
      <xsl:variable name="paired" select="$low &gt;= 56320 and $low &lt;= 57343"/>
      <xsl:variable name="taken">
        <xsl:choose>
          <xsl:when test="starts-with($after, $escape)"><xsl:value-of select="string-length($escape)"/></xsl:when>
          <xsl:when test="$paired"><xsl:value-of select="$low-at - 1 + string-length($escape) + 4"/></xsl:when>
          <xsl:when test="$four">4</xsl:when>
          <xsl:when test="$six">7</xsl:when>
          <xsl:otherwise>0</xsl:otherwise>
        </xsl:choose>
      </xsl:variable>
      <xsl:choose>
        <xsl:when test="starts-with($after, $escape)">
          <xsl:choose>
            <xsl:when test="$escape = '%'">%25</xsl:when>
            <xsl:otherwise><xsl:value-of select="$escape"/></xsl:otherwise>
          </xsl:choose>
        </xsl:when>
        <xsl:when test="$paired">
          <xsl:call-template name="percent-code-point"><xsl:with-param name="cp" select="65536 + ($cp - 55296) * 1024 + ($low - 56320)"/></xsl:call-template>
        </xsl:when>
        <xsl:when test="$cp &gt; 0 and $cp &lt;= 1114111 and not($cp &gt;= 55296 and $cp &lt;= 57343)">
          <xsl:call-template name="percent-code-point"><xsl:with-param name="cp" select="$cp"/></xsl:call-template>
        </xsl:when>
        <xsl:otherwise><xsl:text>&#x2400;</xsl:text></xsl:otherwise>
      </xsl:choose>
      <xsl:call-template name="unicode-escapes">
        <xsl:with-param name="text" select="substring($after, $taken + 1)"/>
        <xsl:with-param name="escape" select="$escape"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- The value of an escape string's body, read as PostgreSQL reads it:
       \b \f \n \r \t, an octal (\101) or hexadecimal (\x41) byte, a
       code point (\u00e9, \U0001F600), a doubled quote; a backslash before
       any other character stands for that character. The bytes and code
       points are written as %HH of their UTF-8 bytes and decoded once, so
       that bytes that together spell one character (\xC3\xA9) become it.
       Control bytes that an XML tree cannot hold are written as their
       control pictures, which the converted text gets back as the bytes
       (as the MySQL family's \Z is); a NUL, or bytes that spell no UTF-8
       text, which PostgreSQL refuses too, become the NUL's picture, so
       that the conversion fails and says so rather than write another
       value. -->
  <xsl:template name="escape-string">
    <xsl:param name="text"/>
    <xsl:variable name="encoded">
      <xsl:call-template name="percent-escapes"><xsl:with-param name="text" select="$text"/></xsl:call-template>
    </xsl:variable>
    <xsl:variable name="decoded" select="str:decode-uri($encoded)"/>
    <xsl:choose>
      <xsl:when test="$decoded = '' and $encoded != ''"><xsl:text>&#x2400;</xsl:text></xsl:when>
      <xsl:otherwise><xsl:value-of select="$decoded"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:variable name="hex" select="'0123456789ABCDEF'"/>
  <xsl:variable name="pictures" select="'&#x2400;&#x2401;&#x2402;&#x2403;&#x2404;&#x2405;&#x2406;&#x2407;&#x2408;&#x2409;&#x240A;&#x240B;&#x240C;&#x240D;&#x240E;&#x240F;&#x2410;&#x2411;&#x2412;&#x2413;&#x2414;&#x2415;&#x2416;&#x2417;&#x2418;&#x2419;&#x241A;&#x241B;&#x241C;&#x241D;&#x241E;&#x241F;'"/>

  <xsl:template name="percent-escapes">
    <xsl:param name="text"/>
    <xsl:variable name="plain" select="substring-before(concat($text, '\'), '\')"/>
    <xsl:call-template name="replace">
      <xsl:with-param name="text">
        <xsl:call-template name="replace">
          <xsl:with-param name="text" select="$plain"/>
          <xsl:with-param name="from">''</xsl:with-param>
          <xsl:with-param name="to">'</xsl:with-param>
        </xsl:call-template>
      </xsl:with-param>
      <xsl:with-param name="from" select="'%'"/>
      <xsl:with-param name="to" select="'%25'"/>
    </xsl:call-template>
    <xsl:if test="contains($text, '\')">
      <xsl:variable name="after" select="substring-after($text, '\')"/>
      <xsl:variable name="c" select="substring($after, 1, 1)"/>
      <xsl:variable name="c2" select="substring($after, 2, 1)"/>
      <xsl:variable name="c3" select="substring($after, 3, 1)"/>
      <xsl:variable name="octal2" select="$c2 != '' and contains('01234567', $c2)"/>
      <xsl:variable name="hex2" select="$c2 != '' and contains('0123456789abcdefABCDEF', $c2)"/>
      <xsl:variable name="hex3" select="$c3 != '' and contains('0123456789abcdefABCDEF', $c3)"/>
      <xsl:variable name="u4" select="string-length(translate(substring($after, 2, 4), '0123456789abcdefABCDEF', '')) = 0 and string-length(substring($after, 2, 4)) = 4"/>
      <xsl:variable name="u8" select="string-length(translate(substring($after, 2, 8), '0123456789abcdefABCDEF', '')) = 0 and string-length(substring($after, 2, 8)) = 8"/>
      <!-- How many characters after the backslash the escape takes. -->
      <xsl:variable name="taken">
        <xsl:choose>
          <xsl:when test="$c != '' and contains('01234567', $c)">
            <xsl:value-of select="1 + number($octal2) + number($octal2 and $c3 != '' and contains('01234567', $c3))"/>
          </xsl:when>
          <xsl:when test="$c = 'x' and $hex2"><xsl:value-of select="2 + number($hex3)"/></xsl:when>
          <xsl:when test="$c = 'u' and $u4">5</xsl:when>
          <xsl:when test="$c = 'U' and $u8">9</xsl:when>
          <xsl:otherwise>1</xsl:otherwise>
        </xsl:choose>
      </xsl:variable>
      <xsl:variable name="digits" select="substring($after, 1 + number($c = 'x' or $c = 'u' or $c = 'U'), $taken - number($c = 'x' or $c = 'u' or $c = 'U'))"/>
      <xsl:choose>
        <xsl:when test="$c != '' and contains('01234567', $c)">
          <xsl:call-template name="percent-byte">
            <xsl:with-param name="byte">
              <xsl:call-template name="number-of"><xsl:with-param name="digits" select="$digits"/><xsl:with-param name="base" select="8"/></xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
        </xsl:when>
        <xsl:when test="$c = 'x' and $hex2">
          <xsl:call-template name="percent-byte">
            <xsl:with-param name="byte">
              <xsl:call-template name="number-of"><xsl:with-param name="digits" select="$digits"/><xsl:with-param name="base" select="16"/></xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
        </xsl:when>
        <xsl:when test="($c = 'u' and $u4) or ($c = 'U' and $u8)">
          <xsl:call-template name="percent-code-point">
            <xsl:with-param name="cp">
              <xsl:call-template name="number-of"><xsl:with-param name="digits" select="$digits"/><xsl:with-param name="base" select="16"/></xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
        </xsl:when>
        <xsl:when test="$c = 'b'"><xsl:text>&#x2408;</xsl:text></xsl:when>
        <xsl:when test="$c = 'f'"><xsl:text>&#x240C;</xsl:text></xsl:when>
        <xsl:when test="$c = 'n'"><xsl:text>&#10;</xsl:text></xsl:when>
        <xsl:when test="$c = 'r'"><xsl:text>&#13;</xsl:text></xsl:when>
        <xsl:when test="$c = 't'"><xsl:text>&#9;</xsl:text></xsl:when>
        <xsl:when test="$c = '%'">%25</xsl:when>
        <xsl:otherwise><xsl:value-of select="$c"/></xsl:otherwise>
      </xsl:choose>
      <xsl:call-template name="percent-escapes"><xsl:with-param name="text" select="substring($after, $taken + 1)"/></xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- The UTF-8 bytes of a code point, each as percent-byte writes it. -->
  <xsl:template name="percent-code-point">
    <xsl:param name="cp"/>
    <xsl:choose>
      <xsl:when test="$cp &lt; 128">
        <xsl:call-template name="percent-byte"><xsl:with-param name="byte" select="$cp"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="$cp &lt; 2048">
        <xsl:call-template name="percent-byte"><xsl:with-param name="byte" select="192 + floor($cp div 64)"/></xsl:call-template>
        <xsl:call-template name="percent-byte"><xsl:with-param name="byte" select="128 + $cp mod 64"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="$cp &lt; 65536">
        <xsl:call-template name="percent-byte"><xsl:with-param name="byte" select="224 + floor($cp div 4096)"/></xsl:call-template>
        <xsl:call-template name="percent-byte"><xsl:with-param name="byte" select="128 + floor($cp div 64) mod 64"/></xsl:call-template>
        <xsl:call-template name="percent-byte"><xsl:with-param name="byte" select="128 + $cp mod 64"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="percent-byte"><xsl:with-param name="byte" select="240 + floor($cp div 262144)"/></xsl:call-template>
        <xsl:call-template name="percent-byte"><xsl:with-param name="byte" select="128 + floor($cp div 4096) mod 64"/></xsl:call-template>
        <xsl:call-template name="percent-byte"><xsl:with-param name="byte" select="128 + floor($cp div 64) mod 64"/></xsl:call-template>
        <xsl:call-template name="percent-byte"><xsl:with-param name="byte" select="128 + $cp mod 64"/></xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- One byte (PostgreSQL keeps the low eight bits of an octal escape):
       tab, line feed and carriage return as themselves, the other control
       bytes as their pictures, every other one as %HH. -->
  <xsl:template name="percent-byte">
    <xsl:param name="byte"/>
    <xsl:variable name="b" select="number($byte) mod 256"/>
    <xsl:choose>
      <xsl:when test="$b = 9 or $b = 10 or $b = 13"><xsl:value-of select="substring('&#9;&#10;&#13;', 1 + number($b = 10) + 2 * number($b = 13), 1)"/></xsl:when>
      <xsl:when test="$b &lt; 32"><xsl:value-of select="substring($pictures, $b + 1, 1)"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="concat('%', substring($hex, floor($b div 16) + 1, 1), substring($hex, $b mod 16 + 1, 1))"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The number that octal or hexadecimal digits spell. -->
  <xsl:template name="number-of">
    <xsl:param name="digits"/>
    <xsl:param name="base"/>
    <xsl:param name="sum" select="0"/>
    <xsl:choose>
      <xsl:when test="$digits = ''"><xsl:value-of select="$sum"/></xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="number-of">
          <xsl:with-param name="digits" select="substring($digits, 2)"/>
          <xsl:with-param name="base" select="$base"/>
          <xsl:with-param name="sum" select="$sum * $base + string-length(substring-before('0123456789abcdef', translate(substring($digits, 1, 1), 'ABCDEF', 'abcdef')))"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="replace">
    <xsl:param name="text"/>
    <xsl:param name="from"/>
    <xsl:param name="to"/>
    <xsl:choose>
      <xsl:when test="contains($text, $from)">
        <xsl:value-of select="concat(substring-before($text, $from), $to)"/>
        <xsl:call-template name="replace">
          <xsl:with-param name="text" select="substring-after($text, $from)"/>
          <xsl:with-param name="from" select="$from"/>
          <xsl:with-param name="to" select="$to"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
