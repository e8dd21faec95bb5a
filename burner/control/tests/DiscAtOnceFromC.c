/* A host written in C burns a disc at once with CD-TEXT through <tavrin/tavrin.h>: the calls must compile
 * and link as C, and work. */
#include <stddef.h>

#include "burner/control/tavrin.h"

#include "burner/control/tests/DiscAtOnceFromC.h"

int32_t BurnDiscAtOnceFromC(const char* drive, const char* const* files, int count, int32_t pause_ms,
                            const char* album_title, const char* track2_performer, int32_t* set_result) {
    tavrin_burner* burner = tavrin_burner_create();
    int32_t result = -1;
    int i;
    if (!burner) return -1;
    if (tavrin_burner_init(burner) == 0) {
        for (i = 0; i < count; ++i) tavrin_burner_add_file(burner, files[i]);
        *set_result = tavrin_burner_set_disc_at_once(burner, 1, pause_ms);
        if (tavrin_burner_set_cd_text(burner, album_title, NULL) != 0) *set_result = -1;
        if (tavrin_burner_set_track_cd_text(burner, 2, NULL, track2_performer) != 0) *set_result = -1;
        result = tavrin_burner_burn(burner, drive, 7056);
    }
    tavrin_burner_destroy(burner);
    return result;
}
