/*
 * Hands out one process-wide flag by reference, starting false.
 */
#include "app/tools/RunErrorFlag.h"

namespace quorvex {

bool& RunErrorFlag() {
    static bool flag = false;
    return flag;
}

}  // namespace quorvex
