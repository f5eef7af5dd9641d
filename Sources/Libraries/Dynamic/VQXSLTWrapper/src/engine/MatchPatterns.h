// The match patterns of a stylesheet's templates, readied before libxslt
// compiles them.
//
// libxslt matches a pattern whose step has two predicates or more by
// evaluating the whole pattern as "//pattern" over the node's document and
// looking the node up in the result; where the document changes between
// templates (every rule stage's tree is a new one) and the pattern's steps
// run "//" through every statement, each look-up walks and merges the whole
// script, so a script of N statements took some N squared steps (and a
// million nodes compared each time). A run of predicates that do not depend
// on the node's position ([A][B]) selects what one predicate ([(A) and (B)])
// selects, which libxslt tests on the node alone.
#pragma once

#include <libxml/tree.h>

#include <string>

namespace xsltwrap {

// The pattern with each run of a step's predicates that may be joined
// joined into one; the pattern itself where none may.
std::string JoinPredicates(const std::string& pattern);

// Joins the predicates of the match of every xsl:template of the
// stylesheet document; returns how many matches changed.
int JoinMatchPredicates(xmlDocPtr stylesheet);

} // namespace xsltwrap
