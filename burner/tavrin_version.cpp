// Version string of the shared library, so that a host can tell which build it loaded.
extern "C" const char* tavrin_version() { return "1.0.4"; }
