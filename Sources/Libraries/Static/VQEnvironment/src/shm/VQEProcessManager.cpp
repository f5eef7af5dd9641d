/*
 * Makes and checks run names, opens the run's store under one, and sweeps the run's blocks out of
 * /dev/shm at the end. NewRunName and IsRunName must keep to one format, because the constructor
 * throws on a name the check rejects. Setting keepWritten turns off both the sweep here and the
 * store's own removal, so blocks written on that side outlive it for the other side to read.
 */
#include "shm/VQEProcessManager.h"

#include <sys/mman.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>

namespace Vqe {

namespace {

std::string RandomToken() {
    unsigned char bytes[16] = {};
    std::ifstream urandom("/dev/urandom", std::ios::binary);
    if (!urandom.read(reinterpret_cast<char*>(bytes), sizeof bytes)) {
        std::random_device device;
        for (unsigned char& b : bytes)
            b = static_cast<unsigned char>(device());
    }
    std::string token;
    char hex[3];
    // 16 bytes at two digits each give the 32 characters IsRunName demands.
    for (unsigned char b : bytes) {
        std::snprintf(hex, sizeof hex, "%02x", b);
        token += hex;
    }
    return token;
}

} // namespace

std::string VQEProcessManager::NewRunName() { return std::to_string(::getpid()) + "-" + RandomToken(); }

bool VQEProcessManager::IsRunName(const std::string& name) {
    size_t dash = name.find('-');
    if (dash == 0 || dash == std::string::npos || name.size() - dash - 1 != 32)
        return false;
    for (size_t i = 0; i < dash; ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    // Capitals are refused because %02x writes small letters.
    for (size_t i = dash + 1; i < name.size(); ++i)
        if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f')))
            return false;
    return true;
}

VQEProcessManager::VQEProcessManager(const std::string& runName, bool keepWritten)
    : m_runName(runName), m_keepWritten(keepWritten) {
    if (!IsRunName(runName))
        throw std::invalid_argument("not a run name of a nested conversion: " + runName);
    m_memory = std::make_unique<VQESharedMemory>(runName.c_str(), !keepWritten);
}

VQEProcessManager::~VQEProcessManager() {
    if (m_keepWritten)
        return;
    // The parent's side also clears what a child wrote and nobody loaded
    // (a child that ended before its parent read the answer).
    std::string prefix = m_memory->ObjectName("").substr(1);
    // With ec, a directory that cannot be opened gives an empty loop, not an exception out of the
    // destructor.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", ec)) {
        std::string name = entry.path().filename().string();
        // Directory entries lack the leading slash of object names, so it is cut from the prefix
        // and put back for shm_unlink.
        if (name.rfind(prefix, 0) == 0)
            ::shm_unlink(("/" + name).c_str());
    }
}

} // namespace Vqe
