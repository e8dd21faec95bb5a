// Effects scripts come from files anyone can edit: reading one and building its filter graph
// must never crash, whatever the bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/converter/AvsFilterGraph.h"
#include "platform/converter/AvsScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    quorvex::AvsScript script;
    std::string why;
    if (!quorvex::ParseAvsScript(text, script, why)) return 0;
    std::vector<quorvex::AvsSourceFacts> facts(script.files.size());
    for (size_t i = 0; i < facts.size(); ++i) {
        facts[i].hasVideo = true;
        facts[i].hasAudio = i % 2 == 0;
        facts[i].width = 320 + static_cast<int>(i);
        facts[i].height = 240;
        facts[i].seconds = 2;
    }
    quorvex::AvsGraph graph;
    quorvex::BuildAvsGraph(script, facts, graph, why);
    return 0;
}
