// The synthetic camera is FFmpeg's own filter graph: closing it while it still produces leaves a
// few of its frames unfreed inside libavfilter, beyond this program's reach. Only that library's
// allocations are exempt from the leak check; everything of ours is still checked. FFmpeg's
// libraries have no frame pointers, so allocations are traced the slow way, or no stack would
// reach far enough to say whose they are.
extern "C" const char* __lsan_default_suppressions() { return "leak:libavfilter.so\n"; }
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
