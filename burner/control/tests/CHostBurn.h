/* A host written in C: burns one file through the C interface with the simulate and verify
 * settings given, and reports what the burner told it. Compiled as C, so that the header and the
 * calls are shown to work for C hosts. */
#ifndef TAVRIN_TESTS_C_HOST_BURN_H
#define TAVRIN_TESTS_C_HOST_BURN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct c_host_report {
    int start_verifying, verify_progress, verified, simulated, finished;
    int32_t error;  /* the number of the last error event, -1 without one */
    char text[512]; /* the text of the last error, simulated or verified event */
};

/* simulate, verify: -1 leaves the setting alone (a host that never asks). on_verifying, when
 * not NULL, is called with user as reading back begins. Returns tavrin_burner_burn's result. */
int32_t c_host_burn(const char* drive, const char* file, int simulate, int verify, void (*on_verifying)(void*),
                    void* user, struct c_host_report* report);

#ifdef __cplusplus
}
#endif

#endif
