// The C interface: a thin shell over cAudioBurner that never lets an exception cross into C.
#include <cstring>
#include <iterator>

#include "burner/control/cAudioBurner.h"
#include "burner/control/tavrin.h"

// Owns one control and serves as its listener. Each event override calls Send with an event code,
// up to two integers and an optional text. The text points into the event's own string argument,
// so a callback that wants it after returning must copy it.
struct tavrin_burner final : tavrin::cAudioBurnerEvents {
    tavrin::cAudioBurner control;
    tavrin_event_fn callback = nullptr;
    void* callbackUser = nullptr;

    // Registering in the body means events from the control reach Send from the first call on;
    // until a callback is set they are dropped there.
    tavrin_burner() { control.SetListener(this); }
    // With no callback the event is silently lost; arguments an event does not use stay 0 and
    // null.
    void Send(int event, std::int32_t a = 0, std::int32_t b = 0, const char* text = nullptr) {
        if (callback) callback(callbackUser, event, a, b, text);
    }
    // The 16-bit percent and track widen into the callback's 32-bit a and b; the other progress
    // events follow the same layout.
    void BurnProgress(std::int16_t p, std::int16_t t) override { Send(TAVRIN_EVENT_BURN_PROGRESS, p, t); }
    void CacheProgress(std::int16_t p, std::int16_t t) override { Send(TAVRIN_EVENT_CACHE_PROGRESS, p, t); }
    void ClosingSession() override { Send(TAVRIN_EVENT_CLOSING_SESSION); }
    void ClosingTrack(std::int16_t t) override { Send(TAVRIN_EVENT_CLOSING_TRACK, t); }
    void StartCaching() override { Send(TAVRIN_EVENT_START_CACHING); }
    void StartWriting() override { Send(TAVRIN_EVENT_START_WRITING); }
    void Finished() override { Send(TAVRIN_EVENT_FINISHED); }
    // The callback gets the track in a and the padding already converted to milliseconds in b.
    void TrackPadded(std::int16_t t, std::int32_t ms) override { Send(TAVRIN_EVENT_TRACK_PADDED, t, ms); }
    void TrackWarning(std::int16_t t, const std::string& text) override {
        Send(TAVRIN_EVENT_TRACK_WARNING, t, 0, text.c_str());
    }
    // The error number goes in a and its description in text; b is always 0 here.
    void Error(std::int32_t n, const std::string& d) override { Send(TAVRIN_EVENT_ERROR, n, 0, d.c_str()); }
    void StartVerifying() override { Send(TAVRIN_EVENT_START_VERIFYING); }
    void VerifyProgress(std::int16_t p, std::int16_t t) override { Send(TAVRIN_EVENT_VERIFY_PROGRESS, p, t); }
    void Verified(const std::string& text) override { Send(TAVRIN_EVENT_VERIFIED, 0, 0, text.c_str()); }
    void Simulated(const std::string& text) override { Send(TAVRIN_EVENT_SIMULATED, 0, 0, text.c_str()); }
};

namespace {

// A null C string becomes an empty string, so the control never receives a null pointer.
std::string Text(const char* text) { return text ? text : ""; }

// Copies at most size - 1 bytes plus a terminator and returns the full length, so a caller can
// detect truncation and retry with a larger buffer. Example: text "12345" with size 4 writes "123"
// and returns 5. A null buffer or size 0 writes nothing and only reports the length.
std::int32_t CopyText(const std::string& text, char* buffer, std::size_t size) {
    if (buffer && size > 0) {
        const std::size_t n = std::min(text.size(), size - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
    }
    return static_cast<std::int32_t>(text.size());
}

// Runs a call; a failure that the control lets through becomes `failed`.
template <typename Result, typename Call>
Result Safely(tavrin_burner* b, Result failed, Call call) {
    // A null handle returns the failure value without touching anything.
    if (!b) return failed;
    try {
        return call(b->control);
    } catch (...) {
        return failed;
    }
}

}  // namespace

extern "C" {

// Allocation failure, or an exception from the control's constructor, gives a null handle.
tavrin_burner* tavrin_burner_create(void) {
    try {
        return new tavrin_burner;
    } catch (...) {
        return nullptr;
    }
}

// Deleting a null handle does nothing.
void tavrin_burner_destroy(tavrin_burner* burner) { delete burner; }

// Passing a null callback stops event delivery; user comes back unchanged as the callback's first
// argument.
void tavrin_burner_set_event_callback(tavrin_burner* burner, tavrin_event_fn callback, void* user) {
    if (!burner) return;
    burner->callback = callback;
    burner->callbackUser = user;
}

// The C function and its user pointer are captured in a lambda; a null pump removes the control's
// pump.
void tavrin_burner_set_message_pump(tavrin_burner* burner, tavrin_pump_fn pump, void* user) {
    if (!burner) return;
    if (pump)
        burner->control.SetMessagePump([pump, user] { pump(user); });
    else
        burner->control.SetMessagePump(nullptr);
}

int32_t tavrin_burner_init(tavrin_burner* b) {
    // Init returns no value on success, which becomes 0; 12 means the interfaces could not be set
    // up, and a null handle or escaping exception gives 12 as well.
    return Safely<int32_t>(b, 12, [](auto& c) { return c.Init().value_or(0); });
}
int32_t tavrin_burner_deinit(tavrin_burner* b) {
    // A failure inside the control comes back as its error number; -1 is left for a null handle or
    // an exception that escaped.
    return Safely<int32_t>(b, -1, [](auto& c) { return c.DeInit(); });
}
int tavrin_burner_is_drive_opened(tavrin_burner* b, const char* d) {
    return Safely<int>(b, 0, [&](auto& c) { return c.IsDriveOpened(Text(d)) ? 1 : 0; });
}
int32_t tavrin_burner_close_drive(tavrin_burner* b, const char* d) {
    // 0 means the drive closed, 1 that it did not; the failure value matches that 1.
    return Safely<int32_t>(b, 1, [&](auto& c) { return c.CloseDrive(Text(d)); });
}
int32_t tavrin_burner_open_drive(tavrin_burner* b, const char* d) {
    return Safely<int32_t>(b, 1, [&](auto& c) { return c.OpenDrive(Text(d)); });
}
int tavrin_burner_is_cdr_writer(tavrin_burner* b, const char* d) {
    return Safely<int>(b, 0, [&](auto& c) { return c.IsCDRWriter(Text(d)) ? 1 : 0; });
}
int32_t tavrin_burner_get_speeds_x(tavrin_burner* b, const char* d) {
    // The count also refills the list that the _val call reads; ask for the count first.
    return Safely<int32_t>(b, -1, [&](auto& c) { return c.GetSpeedsX(Text(d)); });
}
int32_t tavrin_burner_get_speeds_x_val(tavrin_burner* b, int32_t i, char* buffer, size_t size) {
    // The index is 1-based: 1 gives the first speed. Index 0 or one past the count throws inside
    // the control and returns -1; otherwise the return is the text's full length as CopyText
    // reports it.
    return Safely<int32_t>(b, -1, [&](auto& c) { return CopyText(c.GetSpeedsXVal(i), buffer, size); });
}
int32_t tavrin_burner_get_cds_x(tavrin_burner* b) {
    return Safely<int32_t>(b, -1, [](auto& c) { return c.GetCdsX(); });
}
int32_t tavrin_burner_get_cds_x_val(tavrin_burner* b, int32_t i, char* buffer, size_t size) {
    // 1-based like the speeds; it reads the list filled by the last tavrin_burner_get_cds_x.
    return Safely<int32_t>(b, -1, [&](auto& c) { return CopyText(c.GetCdsXVal(i), buffer, size); });
}
int tavrin_burner_add_file(tavrin_burner* b, const char* path) {
    return Safely<int>(b, 0, [&](auto& c) { return c.AddFile(Text(path)) ? 1 : 0; });
}
int32_t tavrin_burner_get_tracks_x(tavrin_burner* b) {
    return Safely<int32_t>(b, 0, [](auto& c) { return c.GetTracksX(); });
}
int32_t tavrin_burner_get_tracks_x_val(tavrin_burner* b, int32_t i, char* buffer, size_t size) {
    // Unlike the speed and drive lists, the index goes to the writer's file list unchanged, and
    // GetTracks walks that list from 0.
    return Safely<int32_t>(b, -1, [&](auto& c) { return CopyText(c.GetTracksXVal(i), buffer, size); });
}
int32_t tavrin_burner_remove_track(tavrin_burner* b, int16_t i) {
    // Track numbers here are 1-based; the control subtracts one before touching the writer's list.
    return Safely<int32_t>(b, -1, [&](auto& c) { return c.RemoveTrack(i); });
}
int32_t tavrin_burner_clear_tracks(tavrin_burner* b) {
    return Safely<int32_t>(b, -1, [](auto& c) { return c.ClearTracks(); });
}
int32_t tavrin_burner_move_up(tavrin_burner* b, int16_t i) {
    return Safely<int32_t>(b, -1, [&](auto& c) { return c.MoveUp(i); });
}
int32_t tavrin_burner_move_down(tavrin_burner* b, int16_t i) {
    return Safely<int32_t>(b, -1, [&](auto& c) { return c.MoveDown(i); });
}
int16_t tavrin_burner_track_count(tavrin_burner* b) {
    return Safely<int16_t>(b, 0, [](auto& c) { return c.TrackCount(); });
}
int32_t tavrin_burner_track_length(tavrin_burner* b, int16_t i) {
    return Safely<int32_t>(b, 0, [&](auto& c) { return c.TrackLength(i); });
}
int32_t tavrin_burner_burn(tavrin_burner* b, const char* d, int32_t speed) {
    // Runs the whole burn before returning. Failures reach the host as Error events while this
    // still returns 0; a thrown failure returns its error number, and -1 only a null handle.
    return Safely<int32_t>(b, -1, [&](auto& c) { return c.Burn(Text(d), speed); });
}
int32_t tavrin_burner_is_legal_media(tavrin_burner* b, const char* d, char* buffer, size_t size) {
    // An empty message (length 0) comes from a result code that BurnResultMessage has no text for.
    return Safely<int32_t>(b, -1, [&](auto& c) { return CopyText(c.IsLegalMedia(Text(d)), buffer, size); });
}
int32_t tavrin_burner_disk_capacity(tavrin_burner* b, const char* d) {
    return Safely<int32_t>(b, -1, [&](auto& c) { return c.DiskCapacity(Text(d)); });
}
int32_t tavrin_burner_disk_size(tavrin_burner* b, const char* d) {
    return Safely<int32_t>(b, -1, [&](auto& c) { return c.DiskSize(Text(d)); });
}
void tavrin_burner_set_eject_after_write(tavrin_burner* b, int eject) {
    // The void setters have nowhere to report failure, so a null handle or exception is silently
    // ignored.
    Safely<int>(b, 0, [&](auto& c) {
        c.EjectAfterWrite(eject != 0);
        return 0;
    });
}
void tavrin_burner_set_decode(tavrin_burner* b, int decode) {
    Safely<int>(b, 0, [&](auto& c) {
        c.Decode(decode != 0);
        return 0;
    });
}
int32_t tavrin_burner_set_disc_at_once(tavrin_burner* b, int on, int32_t pause_ms) {
    // A pause outside 0 to 2000 ms throws in the control and becomes -1; the previous disc-at-once
    // setting stays.
    return Safely<int32_t>(b, -1, [&](auto& c) {
        c.DiscAtOnce(on != 0, pause_ms);
        return 0;
    });
}
int32_t tavrin_burner_set_cd_text(tavrin_burner* b, const char* title, const char* performer) {
    // Text the CD-Text check refuses becomes -1; the reason the check gives is not passed on.
    return Safely<int32_t>(b, -1, [&](auto& c) {
        c.SetCdText(Text(title), Text(performer));
        return 0;
    });
}
int32_t tavrin_burner_set_track_cd_text(tavrin_burner* b, int16_t track, const char* title, const char* performer) {
    return Safely<int32_t>(b, -1, [&](auto& c) {
        c.SetTrackCdText(track, Text(title), Text(performer));
        return 0;
    });
}
void tavrin_burner_clear_cd_text(tavrin_burner* b) {
    Safely<int>(b, 0, [](auto& c) {
        c.ClearCdText();
        return 0;
    });
}
int32_t tavrin_burner_cancel(tavrin_burner* b) {
    return Safely<int32_t>(b, -1, [](auto& c) { return c.Cancel(); });
}

void tavrin_burner_set_simulate(tavrin_burner* b, int simulate) {
    Safely<int>(b, 0, [&](auto& c) {
        c.Simulate(simulate != 0);
        return 0;
    });
}
void tavrin_burner_set_verify(tavrin_burner* b, int verify) {
    Safely<int>(b, 0, [&](auto& c) {
        c.Verify(verify != 0);
        return 0;
    });
}

const char* tavrin_burn_result_message(int32_t code) {
    // Built once on first call (function-local static initialisation is thread-safe), so the
    // returned pointers stay valid for the rest of the process.
    static const std::string messages[] = {
        tavrin::cAudioBurner::BurnResultMessage(0),  tavrin::cAudioBurner::BurnResultMessage(1),
        tavrin::cAudioBurner::BurnResultMessage(2),  tavrin::cAudioBurner::BurnResultMessage(3),
        tavrin::cAudioBurner::BurnResultMessage(4),  tavrin::cAudioBurner::BurnResultMessage(5),
        tavrin::cAudioBurner::BurnResultMessage(6),  tavrin::cAudioBurner::BurnResultMessage(7),
        tavrin::cAudioBurner::BurnResultMessage(8),  tavrin::cAudioBurner::BurnResultMessage(9),
        tavrin::cAudioBurner::BurnResultMessage(10), tavrin::cAudioBurner::BurnResultMessage(11),
        tavrin::cAudioBurner::BurnResultMessage(12),
    };
    // Codes outside 0 to 12 get an empty string rather than a null pointer.
    return code >= 0 && code < static_cast<int32_t>(std::size(messages)) ? messages[code].c_str() : "";
}

}  // extern "C"
