#pragma once
// Readers of files fail in ways that only show with deep or huge input, but libFuzzer makes no
// input longer than its largest seed (and never past 1 MB) unless given -max_len. Call from
// LLVMFuzzerInitialize, which runs before libFuzzer reads its flags; a -max_len given on the
// command line wins.

#include <cstring>
#include <vector>

namespace quorvex::fuzzing {

inline void AllowLongInputs(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp((*argv)[i], "-max_len=", 9) == 0) return;
    }
    static char flag[] = "-max_len=4194304";
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + 1, flag);
    args.push_back(nullptr);
    *argc += 1;
    *argv = args.data();
}

}  // namespace quorvex::fuzzing
