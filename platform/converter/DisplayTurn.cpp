#include "platform/converter/DisplayTurn.h"

#include <cmath>

extern "C" {
#include <libavutil/display.h>
}

namespace quorvex {

DisplayTurn DisplayTurnOf(const AVStream* stream) {
    DisplayTurn turn;
    const auto* matrix =
        reinterpret_cast<const int32_t*>(av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
    if (!matrix) return turn;
    // The matrix gives the turn counter-clockwise; players turn the picture clockwise by its
    // opposite, and a negative diagonal entry adds a mirror image.
    double degrees = -std::round(av_display_rotation_get(matrix));
    if (std::isnan(degrees)) return turn;
    degrees -= 360 * std::floor(degrees / 360 + 0.9 / 360);
    if (std::fabs(degrees - 90) < 1) {
        turn.filter = matrix[3] > 0 ? "transpose=cclock_flip" : "transpose=clock";
        turn.swapsSides = true;
    } else if (std::fabs(degrees - 180) < 1) {
        if (matrix[0] < 0) turn.filter = "hflip";
        if (matrix[4] < 0) turn.filter += turn.filter.empty() ? "vflip" : ",vflip";
    } else if (std::fabs(degrees - 270) < 1) {
        turn.filter = matrix[3] < 0 ? "transpose=clock_flip" : "transpose=cclock";
        turn.swapsSides = true;
    } else if (std::fabs(degrees) < 1) {
        if (matrix[4] < 0) turn.filter = "vflip";
    } else {
        turn.filter = "rotate=" + std::to_string(degrees) + "*PI/180";
    }
    return turn;
}

}  // namespace quorvex
