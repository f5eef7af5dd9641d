// Resumable converters between UTF-16 and UTF-8 buffers, under the SQL
// wide-character text of the ODBC layer.
//
// Each takes (output, in-out output length, input, in-out input length): on
// entry the lengths are the output capacity and the input size in bytes; on
// return the bytes written and the input bytes consumed. Running out of
// output room, or input that ends inside a sequence, is not an error: the
// caller can go on from the consumed count. Results: the bytes written; -2
// for ill-formed input (the lengths then show how far the conversion got);
// -1 for a null output or length pointer. Nothing is written past the
// output capacity and nothing read past the input length.
#pragma once

namespace VQDB {

long UTF16LEToUTF8(unsigned char* out, long* outlen, const unsigned char* in, long* inlen);
long UTF16BEToUTF8(unsigned char* out, long* outlen, const unsigned char* in, long* inlen);
long UTF8ToUTF16LE(unsigned char* out, long* outlen, const unsigned char* in, long* inlen);

} // namespace VQDB
