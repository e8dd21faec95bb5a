#pragma once
// The sound server's devices, asked once per call over a short-lived connection. The
// connection never starts a server of its own: without a running one the answer is "no server".

#include <cstdint>
#include <string>
#include <vector>

namespace quorvex {

struct PulseDevice {
    std::string name;         // the server's name, e.g. "virtmic"
    std::string description;  // as the desktop shows it
    uint32_t channels = 0;
    uint32_t sampleRate = 0;
};

// Inputs are the server's sources (monitors of outputs included: they record what is
// playing), outputs its sinks, each in the server's index order. False when no server answers.
bool ListPulseDevices(bool inputs, std::vector<PulseDevice>& devices);

}  // namespace quorvex
