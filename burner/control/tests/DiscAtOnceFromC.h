#pragma once
/* A burn at once through the C interface, from a C source. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif
/* The result of tavrin_burner_burn (-1 when the burner could not be made); set_result gets what
 * tavrin_burner_set_disc_at_once returned. */
int32_t BurnDiscAtOnceFromC(const char* drive, const char* const* files, int count, int32_t pause_ms,
                            int32_t* set_result);
#ifdef __cplusplus
}
#endif
