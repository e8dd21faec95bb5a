#pragma once
/* A burn at once through the C interface, from a C source. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif
/* The result of tavrin_burner_burn (-1 when the burner could not be made); set_result gets 0
 * when disc at once and the CD-TEXT were taken, -1 when one of them was refused. */
int32_t BurnDiscAtOnceFromC(const char* drive, const char* const* files, int count, int32_t pause_ms,
                            const char* album_title, const char* track2_performer, int32_t* set_result);
#ifdef __cplusplus
}
#endif
