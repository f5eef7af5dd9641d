// The transform context's global state as eight named blocks of the run's
// shared-memory store, in the byte layouts both converter processes share:
// little-endian int32 counts and values (int64 for the open profiled
// blocks), texts as an int32 byte count and the bytes.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "buffers/VQBuffer.h"
#include "buffers/VQBufferedIO.h"
#include "context/TransformContext.h"
#include "shm/VQEProcessManager.h"

namespace xsltwrap {

namespace {

void PutInt32(Vqe::IVQOutput& out, int32_t value) {
    unsigned char b[4];
    auto u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<unsigned char>(u >> (8 * i));
    out.Write(b, 4);
}

void PutText(Vqe::IVQOutput& out, std::string_view text) {
    PutInt32(out, static_cast<int32_t>(text.size()));
    out.Write(text.data(), text.size());
}

void PutMap(Vqe::IVQOutput& out, const TextMap& map) {
    PutInt32(out, static_cast<int32_t>(map.size()));
    for (const auto& [key, value] : map) {
        PutText(out, key.bytes());
        PutText(out, value.bytes());
    }
}

// Reads never run past the data: what is missing reads as zero or empty.
class Reader {
public:
    explicit Reader(const Vqe::VQBuffer& buffer) : m_p(buffer.m_pData), m_n(buffer.m_nSize) {}

    int64_t Int(int width) {
        uint64_t u = 0;
        for (int i = 0; i < width && m_pos < m_n; ++i)
            u |= static_cast<uint64_t>(m_p[m_pos++]) << (8 * i);
        if (width == 4)
            return static_cast<int32_t>(static_cast<uint32_t>(u));
        return static_cast<int64_t>(u);
    }

    std::string Text() {
        int64_t count = Int(4);
        std::string text;
        while (count > 0 && m_pos < m_n) {
            uint64_t chunk = std::min<uint64_t>({static_cast<uint64_t>(count), 1024, m_n - m_pos});
            text.append(reinterpret_cast<const char*>(m_p + m_pos), chunk);
            m_pos += chunk;
            count -= static_cast<int64_t>(chunk);
        }
        return text;
    }

    // A count can never exceed what the rest of the block could hold with
    // the smallest entry of minBytes each (at least one entry of empty
    // texts beyond the end still counts, up to that bound).
    int64_t Count(int width, uint64_t minBytes) {
        int64_t n = Int(width);
        if (n <= 0)
            return 0;
        uint64_t room = (m_n - m_pos) / std::max<uint64_t>(minBytes, 1) + 1;
        return static_cast<int64_t>(std::min<uint64_t>(static_cast<uint64_t>(n), room));
    }

private:
    const unsigned char* m_p;
    uint64_t m_n;
    uint64_t m_pos = 0;
};

void ReadMap(const Vqe::VQBuffer& buffer, TextMap& map) {
    Reader in(buffer);
    map.clear();
    int64_t n = in.Count(4, 8);
    for (int64_t i = 0; i < n; ++i) {
        std::string key = in.Text();
        std::string value = in.Text();
        map.emplace(Vqe::U8CString(key), Vqe::U8CString(value));
    }
}

} // namespace

void TransformContext::SaveGlobalVariables() {
    if (!m_pProcessManager)
        return;
    Vqe::VQESharedMemory& memory = m_pProcessManager->SharedMemory();
    Vqe::VQBuffer buffer;
    Vqe::VQBufferedOutput out(&buffer);

    PutInt32(out, static_cast<int32_t>(g_Files.size()));
    for (const Vqe::U8CString& file : g_Files)
        PutText(out, file.bytes());
    memory.WriteBuffer(buffer, "g_Files");

    out.Clear();
    buffer.m_nSize = 0;
    PutMap(out, g_FilesStr);
    memory.WriteBuffer(buffer, "g_FilesStr");

    std::map<Vqe::VQEstring, int32_t> pprof(g_pprof.begin(), g_pprof.end());
    memory.WriteContainer(pprof, "g_pprof");
    std::deque<int32_t> pstack(g_pstack.begin(), g_pstack.end());
    memory.WriteContainer(pstack, "g_pstack");

    out.Clear();
    buffer.m_nSize = 0;
    PutMap(out, g_variableMap);
    memory.WriteBuffer(buffer, "g_variableMap");

    out.Clear();
    buffer.m_nSize = 0;
    PutMap(out, g_variableMapCopy);
    memory.WriteBuffer(buffer, "g_variableMapCopy");

    std::vector<std::pair<int32_t, int32_t>> cursors(g_refcursorstack.begin(), g_refcursorstack.end());
    memory.WriteContainer(cursors, "g_refcursorstack");

    unsigned char index[4];
    auto u = static_cast<uint32_t>(g_nCurIndex);
    for (int i = 0; i < 4; ++i)
        index[i] = static_cast<unsigned char>(u >> (8 * i));
    memory.WriteMemory(index, 4, "g_nCurIndex");
}

void TransformContext::LoadGlobalVariables() {
    if (!m_pProcessManager)
        return;
    Vqe::VQESharedMemory& memory = m_pProcessManager->SharedMemory();
    // Each block is consumed: it is removed once read, so nothing of the
    // conversion's state stays in shared memory longer than the hand-over.
    auto take = [&](const char* name, Vqe::VQBuffer& buffer) {
        if (!memory.ReadBuffer(buffer, name))
            return false;
        memory.Remove(name);
        return true;
    };
    Vqe::VQBuffer buffer;

    if (take("g_Files", buffer)) {
        Reader in(buffer);
        g_Files.clear();
        int64_t n = in.Count(4, 4);
        g_Files.resize(static_cast<size_t>(n));
        for (Vqe::U8CString& file : g_Files)
            file = Vqe::U8CString(in.Text());
    }
    if (take("g_FilesStr", buffer))
        ReadMap(buffer, g_FilesStr);
    if (take("g_pprof", buffer)) {
        Reader in(buffer);
        g_pprof.clear();
        int64_t n = in.Count(4, 8);
        for (int64_t i = 0; i < n; ++i) {
            std::string key = in.Text();
            int value = static_cast<int>(in.Int(4));
            g_pprof.emplace(Vqe::VQEstring(key.c_str()), value);
        }
    }
    if (take("g_pstack", buffer)) {
        Reader in(buffer);
        g_pstack.clear();
        int64_t n = in.Count(8, 4);
        for (int64_t i = 0; i < n; ++i)
            g_pstack.push_back(static_cast<int>(in.Int(4)));
    }
    if (take("g_variableMap", buffer))
        ReadMap(buffer, g_variableMap);
    if (take("g_variableMapCopy", buffer))
        ReadMap(buffer, g_variableMapCopy);
    if (take("g_refcursorstack", buffer)) {
        Reader in(buffer);
        g_refcursorstack.clear();
        int64_t n = in.Count(4, 8);
        for (int64_t i = 0; i < n; ++i) {
            int first = static_cast<int>(in.Int(4));
            int second = static_cast<int>(in.Int(4));
            g_refcursorstack.emplace_back(first, second);
        }
    }
    // A missing index leaves the member as it is.
    if (take("g_nCurIndex", buffer) && buffer.m_nSize >= 4) {
        Reader in(buffer);
        g_nCurIndex = static_cast<int>(in.Int(4));
    }
}

} // namespace xsltwrap
