#pragma once
// Binds a shared library by file name at run time and calls its exports by name, so a decoder
// library that is not installed only makes its own file types unavailable.
#include <stdexcept>
#include <string>
#include <utility>

namespace tavrin::audio {

// Raised when a library lacks an export: number 1, "Export missing!". Missing() says which
// export of which library, for callers that keep the reason a library cannot be used.
class cDLLError : public std::runtime_error {
public:
    explicit cDLLError(int number, std::string missing = {})
        : std::runtime_error("Export missing!"), number_(number), missing_(std::move(missing)) {}
    int Number() const { return number_; }
    const std::string& Missing() const { return missing_; }

private:
    int number_;
    std::string missing_;
};

class cDLL {
public:
    cDLL() = default;
    ~cDLL() { UnloadDLL(); }
    cDLL(const cDLL&) = delete;
    cDLL& operator=(const cDLL&) = delete;

    // True when the library was loaded (a library already loaded by this object is freed first).
    bool LoadDLL(const std::string& strDLL);
    // Why the last LoadDLL failed, as the dynamic loader said it; empty after a successful one.
    const std::string& LoadError() const { return loadError_; }
    void UnloadDLL();
    void* ModuleHandle() const { return handle_; }
    // Kept for callers that record the library's calling convention; the platform ABI decides it.
    bool IsCDECL() const { return isCdecl_; }
    void IsCDECL(bool value) { isCdecl_ = value; }

    // The export as a typed function pointer; throws cDLLError when the library has none.
    template <typename Signature>
    Signature* Function(const char* name) const {
        return reinterpret_cast<Signature*>(Export(name));
    }
    // The same for a pointer type, e.g. Bind<decltype(&sf_open)>("sf_open").
    template <typename Pointer>
    Pointer Bind(const char* name) const {
        return reinterpret_cast<Pointer>(Export(name));
    }
    // Calls the export with its own argument types.
    template <typename Result, typename... Args>
    Result CallFunc(const char* name, Args... args) const {
        return Function<Result(Args...)>(name)(args...);
    }

private:
    void* Export(const char* name) const;

    void* handle_ = nullptr;
    std::string name_;
    std::string loadError_;
    bool isCdecl_ = false;
};

}  // namespace tavrin::audio
