// How every model text getter hands a text out: into the caller's buffer,
// with the byte length reported.
//
//  - length null: -1, nothing written;
//  - *length = the text's byte length (no NUL);
//  - size 0: a pure length query, 0 (the buffer may be null);
//  - the text fits (length < size): copied with its NUL, 0;
//  - otherwise the first size - 1 bytes and a NUL, *length = size - 1, 0.
//    The cut is byte-wise and may split a multi-byte character.
#pragma once

#include "strings/U8CString.h"

#include <functional>

int VQDBGetStrValue(const char* text, char* buffer, unsigned long size, unsigned long* length);

namespace VQDB {
// Reads a whole text through a text-out getter: once for the length, once
// into a buffer of that length plus the NUL.
Vqe::U8CString ReadTextOut(const std::function<int(char*, unsigned long, unsigned long*)>& getter);
} // namespace VQDB
