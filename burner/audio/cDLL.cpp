#include "burner/audio/cDLL.h"

#include <dlfcn.h>

namespace tavrin::audio {

bool cDLL::LoadDLL(const std::string& strDLL) {
  UnloadDLL();
  isCdecl_ = false;
  handle_ = ::dlopen(strDLL.c_str(), RTLD_NOW | RTLD_LOCAL);
  return handle_ != nullptr;
}

void cDLL::UnloadDLL() {
  if (handle_) ::dlclose(handle_);
  handle_ = nullptr;
}

void* cDLL::Export(const char* name) const {
  void* address = handle_ ? ::dlsym(handle_, name) : nullptr;
  if (!address) throw cDLLError(1);
  return address;
}

}  // namespace tavrin::audio
