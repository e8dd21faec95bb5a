// The APE tag reader walks lengths taken from the file: any bytes must give tags or nothing.
#include <cstddef>
#include <cstdint>

#include "burner/audio/ApeTag.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavrin::audio;
    StrmTags tags;
    ReadApeTag(MemoryByteSource(data, size), tags);
    for (const StrmTag& tag : tags) (void)tag.TagValue().size();
    return 0;
}
