// Feeds arbitrary bytes to the scenario reader and loads what it recognises, as a damaged or
// hostile "Scens/*.xml" would be.
#include "app/scenarios/ScenarioFile.h"
#include "app/scenarios/WorkingScenario.h"

#include "app/common/fuzz/LongInputs.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    quorvex::fuzzing::AllowLongInputs(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const quorvex::ScenarioReadResult read = quorvex::ReadScenarioXml(bytes);
    quorvex::WorkingScenario working;
    for (int i = 0; i < quorvex::kScenarioFieldCount; ++i) {
        if (read.fields[i]) working.applyStored(quorvex::FieldAt(i), *read.fields[i]);
    }
    working.setLoudness(read.loudnessChoice());
    // Whatever was loaded must survive a save and a read back unchanged.
    const quorvex::ScenarioReadResult again =
        quorvex::ReadScenarioXml(quorvex::BuildScenarioXml(working.values(), working.loudness()));
    if (!again.parsed) std::abort();
    if (working.loudness().on && again.loudnessChoice() != working.loudness()) std::abort();
    for (int i = 0; i < quorvex::kScenarioFieldCount; ++i) {
        if (again.text(quorvex::FieldAt(i)) != working.values()[i]) std::abort();
    }
    return 0;
}
