// What a target family's column types hold of a value, as one table for
// every family the row writers check values for, and the readings of a
// value's text those checks take. A value its column's type cannot hold as
// it is would be changed by the server without an error (PostgreSQL's COPY
// rounds a numeric to its scale and drops a zone offset from a time stamp
// without one; the MySQL family stores another value with a warning), so
// its row is kept apart, named, instead. Every road that writes rows (the
// data files, the values read in pieces, the INSERT statements) calls the
// same CExportData::RejectNoTargetValue.
#pragma once

#include <cstdint>
#include <string_view>

struct TargetValueRules {
    const char* family; // as the log names it
    const char* decimalName; // the exact number type's name
    bool nanAndInfinity; // its exact and floating numbers take NaN and the infinities
    int widestPrecision; // digits of its widest exact number
    int defaultTimeDigits; // fractional-second digits of a date-time type written without (n)
    // The names of its date and time types, by RSColumnDesc::timeTarget.
    const char* timeNames[5];
};

// The rules of the target's family; nullptr for a target whose values are
// not checked.
const TargetValueRules* ValueRulesOf(std::int64_t target);

// A date, a time of day or both as a source writes them as text
// ("2021-06-01", "10:00:00.5", "2021-06-01T10:00:00+02:00"), with what a
// column's type needs to know to hold it.
struct DateTimeText {
    bool date = false;
    bool time = false;
    bool zone = false; // "Z", an offset or a zone's name follows
    bool leapSecond = false; // its seconds are 60
    bool midnight = true; // no time, or 00:00:00 exactly
    int fractionDigits = 0; // its fractional-second digits, trailing zeros left out
};

// Reads a text of that shape; false for any other (which is left to the
// server, whose error then names the table).
bool ReadDateTimeText(std::string_view text, DateTimeText& out);

// Whether a JSON text holds an object with a key twice. A text that is no
// JSON gives false: the server names it.
bool JsonKeyTwice(std::string_view text);

// The significant digits of a decimal number's text before and after its
// point, its exponent taken in; false for no digit other than zero and
// for a text that is no decimal number (NaN, the infinities).
bool NumberDigits(std::string_view value, long long& before, long long& after);

// A value's length as a target's CHAR(n) or VARCHAR(n) counts it: its
// characters of UTF-8 text.
std::uint64_t TargetLengthUnits(std::string_view value);

class RSColumnDesc;
// A value's length as its column's declared length counts it
// (RSColumnDesc::targetLength): characters or bytes, a CHAR(n)'s trailing
// blanks left out.
std::uint64_t TargetLengthUnits(const RSColumnDesc* c, std::string_view value);
