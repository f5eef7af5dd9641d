// Rules shared by the two LOB writers (into files of their own and inside
// the data file) for the pieces of one value.
#pragma once

#include <cstdint>

class RSColumnDesc;

namespace LobPieces {

// The bytes the piece just read holds, as the chunked read reported them.
std::uint64_t PieceBytes(const RSColumnDesc* column, short result);
// For an Access OLE picture: the offset of the bitmap after the OLE header
// in the first piece, or 0 when the piece holds no such picture.
std::uint64_t AccessPictureStart(const char* piece, std::uint64_t length);

} // namespace LobPieces
