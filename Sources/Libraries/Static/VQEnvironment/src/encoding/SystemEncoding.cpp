// System narrow encoding <-> UTF-8 (the same bytes here).
#include "encoding/SystemEncoding.h"

namespace Vqe {

std::string SystemToUTF8(const std::string& text) { return text; }

std::string SystemToUTF8(const VQEstring& text) { return text.str(); }

U8CString UTF8ToSystem(const U8CString& text) { return U8CString(text.c_str()); }

} // namespace Vqe
