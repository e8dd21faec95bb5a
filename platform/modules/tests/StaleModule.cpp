// A module built for another interface version (the test's stand-in for a module left by an
// older install); with no version given it exports none, like modules from before versions.
#include "platform/modules/ModuleInterface.h"

#ifdef STALE_MODULE_VERSION
QUORVEX_MODULE_INTERFACE(STALE_MODULE_VERSION)
#endif

extern "C" __attribute__((visibility("default"))) int quorvex_stale_entry() { return 42; }
