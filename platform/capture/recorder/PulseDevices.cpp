/*
 * Lists the sound server's sources or sinks over a private main loop and context. The context
 * connects without spawning a server, and the loop runs until the context is ready or has failed.
 * Then an info-list request is issued, and its callback Collect appends each device to the
 * caller's vector until the end marker arrives. Both waits also end when the context goes bad, and
 * any failure leaves the vector empty.
 */
#include "platform/capture/recorder/PulseDevices.h"

#include <pulse/pulseaudio.h>

#include <memory>

namespace quorvex {
namespace {

// Shared between the request and the wait: Collect fills devices and sets done, and
// ListPulseDevices polls done.
struct Listing {
    std::vector<PulseDevice>* devices = nullptr;
    bool done = false;
};

template <typename Info>
void Collect(pa_context*, const Info* info, int eol, void* userdata) {
    auto* listing = static_cast<Listing*>(userdata);
    // The list ends with a call whose eol is set, or with no info on an error; either one ends the
    // wait.
    if (eol != 0 || info == nullptr) {
        listing->done = true;
        return;
    }
    // A null name or description becomes an empty string, since a std::string cannot be built from
    // null.
    listing->devices->push_back(PulseDevice{info->name ? info->name : "", info->description ? info->description : "",
                                            info->sample_spec.channels, info->sample_spec.rate});
}

// Runs the loop until `until` holds; false when the loop itself fails.
template <typename Pred>
bool Iterate(pa_mainloop* loop, Pred until) {
    while (!until()) {
        // A blocking iteration waits for the next event; a negative result means the loop failed
        // or quit.
        if (pa_mainloop_iterate(loop, 1, nullptr) < 0) return false;
    }
    return true;
}

}  // namespace

bool ListPulseDevices(bool inputs, std::vector<PulseDevice>& devices) {
    devices.clear();
    std::unique_ptr<pa_mainloop, decltype(&pa_mainloop_free)> loop(pa_mainloop_new(), &pa_mainloop_free);
    if (!loop) return false;
    std::unique_ptr<pa_context, decltype(&pa_context_unref)> context(
        pa_context_new(pa_mainloop_get_api(loop.get()), "Quorvex"), &pa_context_unref);
    if (!context) return false;
    if (pa_context_connect(context.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
    pa_context_state_t state = PA_CONTEXT_UNCONNECTED;
    const bool looped = Iterate(loop.get(), [&] {
        state = pa_context_get_state(context.get());
        // Stopping on any state that is not good makes a refused or vanished server end the wait
        // instead of looping forever.
        return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    });
    bool ok = looped && state == PA_CONTEXT_READY;
    if (ok) {
        Listing listing{&devices};
        pa_operation* op = inputs ? pa_context_get_source_info_list(context.get(), Collect<pa_source_info>, &listing)
                                  : pa_context_get_sink_info_list(context.get(), Collect<pa_sink_info>, &listing);
        ok = op != nullptr &&
             Iterate(loop.get(),
                     [&] { return listing.done || !PA_CONTEXT_IS_GOOD(pa_context_get_state(context.get())); }) &&
             listing.done;
        if (op) pa_operation_unref(op);
    }
    // Disconnects before the unique_ptrs release the context and then free the loop, since the
    // context was declared after the loop.
    pa_context_disconnect(context.get());
    // A partly collected list is thrown away, so a false return always comes with an empty vector.
    if (!ok) devices.clear();
    return ok;
}

}  // namespace quorvex
