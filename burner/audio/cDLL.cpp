/*
 * Wraps dlopen and dlsym: loading first frees any library this object already holds, and each
 * export lookup throws cDLLError when no library is loaded or the symbol is absent.
 */
#include "burner/audio/cDLL.h"

#include <dlfcn.h>

namespace tavrin::audio {

bool cDLL::LoadDLL(const std::string& strDLL) {
    UnloadDLL();
    isCdecl_ = false;
    handle_ = ::dlopen(strDLL.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = ::dlerror();
        // dlerror may return null, so a fallback message still names the file.
        loadError_ = why ? why : strDLL + ": cannot be loaded";
        return false;
    }
    name_ = strDLL;
    loadError_.clear();
    return true;
}

void cDLL::UnloadDLL() {
    if (handle_) ::dlclose(handle_);
    handle_ = nullptr;
    name_.clear();
}

void* cDLL::Export(const char* name) const {
    void* address = handle_ ? ::dlsym(handle_, name) : nullptr;
    if (!address) throw cDLLError(1, (handle_ ? name_ : std::string("no library")) + " has no export " + name);
    return address;
}

}  // namespace tavrin::audio
