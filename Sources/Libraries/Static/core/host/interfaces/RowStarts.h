// Where a data file may be cut between its rows. The MySQL family's data
// files keep a line feed inside an enclosed value (or a byte value) raw, so
// a line end found in the file need not end a row: the exporter lists,
// beside a large data file of that family, offsets at which a row starts,
// and the load script cuts the file into pieces at those offsets only. The
// exporter writes the list and the converter's load script reads it, so
// both build on these figures.
#pragma once

namespace RowStarts {

// The size from which a data file loads in pieces, side by side.
inline constexpr long long kPiecesFromBytes = 16LL * 1024 * 1024;

// At least this many bytes between two listed row starts: a cut lands at
// most one such span (and a row) past the share it aims at.
inline constexpr long long kSpacingBytes = 256LL * 1024;

// The list's name: the data file's with this after it. One decimal offset
// a line, rising, each the first byte of a row of the file.
inline constexpr const char* kSuffix = ".rowstarts";

} // namespace RowStarts
