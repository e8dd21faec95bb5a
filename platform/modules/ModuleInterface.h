#pragma once
// What every module exports beside its own entries: the version of the interface it was built
// for, so that the program can refuse a module left by an older install before calling it.
// Free of Qt, for modules that do not use it.

namespace quorvex {

// The exported function that gives a module's interface version.
using ModuleInterfaceVersionFunction = int (*)();
inline constexpr const char* kModuleInterfaceVersionSymbol = "quorvex_module_interface_version";

}  // namespace quorvex

// In a module's entry file: exports the interface version the module was built for.
#define QUORVEX_MODULE_INTERFACE(version) \
    extern "C" __attribute__((visibility("default"))) int quorvex_module_interface_version() { return (version); }
