#pragma once
// The audio CD window's "Simulate" and "Verify after burning" boxes as the user last left them,
// kept per user (the user settings of "Quorvex", section "AudioCD", keys "Simulate" and
// "Verify": "1" or "0"). Both are off until the user sets them.

namespace quorvex {

struct AudioCdChecks {
    bool simulate = false;
    bool verify = false;
};

AudioCdChecks LoadAudioCdChecks();
void SaveAudioCdChecks(const AudioCdChecks& checks);

}  // namespace quorvex
