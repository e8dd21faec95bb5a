/* The audio CD burner for hosts in any language: the C interface of libtavrin.so.
 *
 * One burner object per host window. Drive arguments are drive letters ("D"). Events come on
 * the thread that called tavrin_burner_burn. A host may burn on a worker thread of its own and
 * meanwhile call tavrin_burner_cancel and the drive and disc queries from its own thread (not
 * the track list functions, init or deinit). A host that burns on its user-interface thread
 * sets a message pump instead: during tavrin_burner_burn the burner calls it, on that thread
 * only, at every progress event, between write retries and while decoding, so the host can
 * keep its user interface alive and call tavrin_burner_cancel from there.
 *
 * Texts are UTF-8. Functions that return a text copy it into buffer (at most size - 1 bytes
 * and a terminating NUL) and return its full length in bytes, or -1 when the call failed (an
 * index outside the collection). Booleans are 1 and 0. Apart from the failures listed, errors
 * reach the host as TAVRIN_EVENT_ERROR events. Version: tavrin_version().
 */
#ifndef TAVRIN_TAVRIN_H
#define TAVRIN_TAVRIN_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tavrin_burner tavrin_burner;

enum tavrin_event {
    TAVRIN_EVENT_BURN_PROGRESS = 1, /* a = percent, b = track (from 1) */
    TAVRIN_EVENT_CACHE_PROGRESS,    /* a = percent, b = track */
    TAVRIN_EVENT_CLOSING_SESSION,
    TAVRIN_EVENT_CLOSING_TRACK, /* a = track */
    TAVRIN_EVENT_START_CACHING,
    TAVRIN_EVENT_START_WRITING,
    TAVRIN_EVENT_FINISHED,
    TAVRIN_EVENT_ERROR,         /* a = error number, text = description */
    TAVRIN_EVENT_TRACK_PADDED,  /* a = track, b = its audio in milliseconds, under the 4 s a CD
                                   track lasts at least: it is burned padded with silence to 4 s */
    TAVRIN_EVENT_TRACK_WARNING, /* a = track, text = what the user should know of a track that
                                   is burned all the same (an unfinished WAV recording) */

    /* Asked for with tavrin_burner_set_verify and tavrin_burner_set_simulate. */
    TAVRIN_EVENT_START_VERIFYING = 20, /* reading the burned disc back begins */
    TAVRIN_EVENT_VERIFY_PROGRESS,      /* a = percent, b = track */
    TAVRIN_EVENT_VERIFIED,             /* text = every track reads back as burned; before FINISHED.
                                          A difference ends the burn with ERROR 12, whose text
                                          names the track and the time (mm:ss:ff) */
    TAVRIN_EVENT_SIMULATED             /* text = the test write went through and the disc is still
                                          blank; before FINISHED */
};

/* text is NULL except for the events that name it; it is valid during the call only. */
typedef void (*tavrin_event_fn)(void* user, int event, int32_t a, int32_t b, const char* text);
typedef void (*tavrin_pump_fn)(void* user);

const char* tavrin_version(void);

tavrin_burner* tavrin_burner_create(void);
void tavrin_burner_destroy(tavrin_burner* burner);
void tavrin_burner_set_event_callback(tavrin_burner* burner, tavrin_event_fn callback, void* user);
void tavrin_burner_set_message_pump(tavrin_burner* burner, tavrin_pump_fn pump, void* user);

/* 0 when a route to the drives exists; 12 ("No interfaces") when not. */
int32_t tavrin_burner_init(tavrin_burner* burner);
int32_t tavrin_burner_deinit(tavrin_burner* burner);

int tavrin_burner_is_drive_opened(tavrin_burner* burner, const char* drive);
int32_t tavrin_burner_close_drive(tavrin_burner* burner, const char* drive); /* 0 done, 1 failed */
int32_t tavrin_burner_open_drive(tavrin_burner* burner, const char* drive);  /* ejects */
int tavrin_burner_is_cdr_writer(tavrin_burner* burner, const char* drive);

/* Write speeds in kilobytes per second: the count, then each by 1-based index. */
int32_t tavrin_burner_get_speeds_x(tavrin_burner* burner, const char* drive);
int32_t tavrin_burner_get_speeds_x_val(tavrin_burner* burner, int32_t index, char* buffer, size_t size);
/* CD writers as "D: vendor product revision": the count, then each by 1-based index. */
int32_t tavrin_burner_get_cds_x(tavrin_burner* burner);
int32_t tavrin_burner_get_cds_x_val(tavrin_burner* burner, int32_t index, char* buffer, size_t size);

/* Track list: files of the types mp3 wav wma ogg ape au snd aiff aifc aif voc vox cda. */
int tavrin_burner_add_file(tavrin_burner* burner, const char* path);
int32_t tavrin_burner_get_tracks_x(tavrin_burner* burner);
int32_t tavrin_burner_get_tracks_x_val(tavrin_burner* burner, int32_t index0, char* buffer, size_t size);
int32_t tavrin_burner_remove_track(tavrin_burner* burner, int16_t index1);
int32_t tavrin_burner_clear_tracks(tavrin_burner* burner);
int32_t tavrin_burner_move_up(tavrin_burner* burner, int16_t index1);
int32_t tavrin_burner_move_down(tavrin_burner* burner, int16_t index1);
int16_t tavrin_burner_track_count(tavrin_burner* burner);
int32_t tavrin_burner_track_length(tavrin_burner* burner, int16_t index1); /* seconds */

/* Burns the track list; returns when the burn has ended. speed in kilobytes per second. */
int32_t tavrin_burner_burn(tavrin_burner* burner, const char* drive, int32_t speed);
/* "" when a blank CD-R or CD-RW is in the drive, else the reason it cannot be burned. */
int32_t tavrin_burner_is_legal_media(tavrin_burner* burner, const char* drive, char* buffer, size_t size);
int32_t tavrin_burner_disk_capacity(tavrin_burner* burner, const char* drive); /* bytes, -1 */
int32_t tavrin_burner_disk_size(tavrin_burner* burner, const char* drive);     /* bytes, -1 */
void tavrin_burner_set_eject_after_write(tavrin_burner* burner, int eject);
void tavrin_burner_set_decode(tavrin_burner* burner, int decode);
int32_t tavrin_burner_cancel(tavrin_burner* burner);

/* Off until set; kept for later burns until deinit. A simulated burn is a test write: the drive
 * goes through the whole burn with its laser off and the disc stays blank (a drive without test
 * write refuses with error 11). Verify reads every track back after the burn and compares it
 * with what was sent (error 12 at the first difference); a simulation has nothing to verify. */
void tavrin_burner_set_simulate(tavrin_burner* burner, int simulate);
void tavrin_burner_set_verify(tavrin_burner* burner, int verify);

/* Disc at once (one cue sheet for the whole disc) with pause_ms (0 to 2000) of silence before
 * tracks 2, 3, ...; 0 runs the audio on across tracks with no gap. A drive that writes track at
 * once only gets track at once with two-second pauses and a TAVRIN_EVENT_TRACK_WARNING for
 * track 0. Off by default. Returns 0, or -1 for a pause outside 0 to 2000 (nothing changes). */
int32_t tavrin_burner_set_disc_at_once(tavrin_burner* burner, int on, int32_t pause_ms);
/* CD-TEXT (UTF-8; NULL or "" leaves a text out): the album's title and performer, and a track's
 * (1 to 99) title and performer; written with disc at once only (track at once leaves it out,
 * with a TAVRIN_EVENT_TRACK_WARNING for track 0). Returns 0, or -1 for a text holding a double
 * quote or a control character, or a track number outside 1 to 99 (nothing changes). */
int32_t tavrin_burner_set_cd_text(tavrin_burner* burner, const char* title, const char* performer);
int32_t tavrin_burner_set_track_cd_text(tavrin_burner* burner, int16_t track, const char* title, const char* performer);
void tavrin_burner_clear_cd_text(tavrin_burner* burner);

/* The message of a burn result code (0 to 12; "" for success and unknown codes). */
const char* tavrin_burn_result_message(int32_t code);

#ifdef __cplusplus
}
#endif

#endif
