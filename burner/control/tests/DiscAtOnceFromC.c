/* A host written in C burns a disc at once through <tavrin/tavrin.h>: the calls must compile
 * and link as C, and work. */
#include "burner/control/tavrin.h"

#include "burner/control/tests/DiscAtOnceFromC.h"

int32_t BurnDiscAtOnceFromC(const char* drive, const char* const* files, int count, int32_t pause_ms,
                            int32_t* set_result) {
    tavrin_burner* burner = tavrin_burner_create();
    int32_t result = -1;
    int i;
    if (!burner) return -1;
    if (tavrin_burner_init(burner) == 0) {
        for (i = 0; i < count; ++i) tavrin_burner_add_file(burner, files[i]);
        *set_result = tavrin_burner_set_disc_at_once(burner, 1, pause_ms);
        result = tavrin_burner_burn(burner, drive, 7056);
    }
    tavrin_burner_destroy(burner);
    return result;
}
