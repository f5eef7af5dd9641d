// Bytes as Vqe::U8CString: every operation stays inside the text, and the
// answers of the positional operations do not depend on what the position
// cache holds (the forward and backward walks agree).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "strings/U8CString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 256)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const Vqe::U8CString fresh(bytes.data(), bytes.size());
    const int n = fresh.GetLength();
    for (int i = 0; i <= n; ++i) {
        const std::string expected(Vqe::U8CString(bytes.data(), bytes.size()).GetUTF8At(i));
        const std::string mid = Vqe::U8CString(bytes.data(), bytes.size()).Mid(i).str();
        for (int touched : {0, n / 2, n, i + 1 <= n ? i + 1 : n, i > 0 ? i - 1 : 0}) {
            const Vqe::U8CString s(bytes.data(), bytes.size());
            s.GetUTF8At(touched);
            if (std::string(s.GetUTF8At(i)) != expected)
                std::abort();
            const Vqe::U8CString t(bytes.data(), bytes.size());
            t.GetUTF8At(touched);
            if (t.Mid(i).str() != mid || t.GetLength() != n)
                std::abort();
        }
    }
    // The rest of the interface, for the sanitizers.
    Vqe::U8CString e(bytes.data(), bytes.size());
    const std::string text = bytes.substr(0, bytes.find('\0'));
    e.Find(text.c_str(), 1);
    e.ReverseFind(text.c_str());
    e.FindOneOf(text.c_str());
    e.ReverseFindOneOf(text.c_str(), n / 2);
    int pos = 0;
    for (int guard = 0; pos >= 0 && guard < 300; ++guard)
        e.Tokenize(text.c_str(), pos);
    e.Insert(n / 2, text.c_str());
    e.Delete(1, 2);
    e.AppendImpl(text.c_str(), 2);
    e.Replace("\x80", "\xC3");
    e.MakeUpper();
    e.MakeLower();
    e.MakeReverse();
    e.Trim(text.c_str());
    e.Trim();
    e.Collate(text.c_str());
    e.CollateNoCase(text.c_str());
    e.toWide();
    return 0;
}
