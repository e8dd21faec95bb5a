/*
 * Burns one file through the C interface on a new burner and counts the events of interest into
 * the caller's report. c_host_burn creates the burner and points its event callback at a host
 * struct on its own stack, which carries the report and the optional verify hook. It then applies
 * the settings, adds the file, burns and destroys the burner. on_event runs during
 * tavrin_burner_burn and writes only into that report.
 */
#include "burner/control/tests/CHostBurn.h"

#include <string.h>

#include "burner/control/tavrin.h"

struct host {
    struct c_host_report* report;
    void (*on_verifying)(void*);
    void* user;
};

/* strncpy leaves no NUL when the text fills the limit, so the last byte is set by hand; a NULL
   text is kept as "", and longer texts are cut at 511 bytes. */
static void keep_text(struct c_host_report* report, const char* text) {
    strncpy(report->text, text ? text : "", sizeof report->text - 1);
    report->text[sizeof report->text - 1] = '\0';
}

static void on_event(void* user, int event, int32_t a, int32_t b, const char* text) {
    struct host* host = (struct host*)user;
    struct c_host_report* report = host->report;
    (void)b;
    switch (event) {
        case TAVRIN_EVENT_START_VERIFYING:
            ++report->start_verifying;
            /* The hook runs inside the event, before any block is read back, so a test can change
               the written image between the burn and the verify. */
            if (host->on_verifying) host->on_verifying(host->user);
            break;
        case TAVRIN_EVENT_VERIFY_PROGRESS:
            ++report->verify_progress;
            break;
        case TAVRIN_EVENT_VERIFIED:
            ++report->verified;
            keep_text(report, text);
            break;
        case TAVRIN_EVENT_SIMULATED:
            ++report->simulated;
            keep_text(report, text);
            break;
        case TAVRIN_EVENT_FINISHED:
            ++report->finished;
            break;
        case TAVRIN_EVENT_ERROR:
            report->error = a;
            keep_text(report, text);
            break;
        default:
            break;
    }
}

int32_t c_host_burn(const char* drive, const char* file, int simulate, int verify, void (*on_verifying)(void*),
                    void* user, struct c_host_report* report) {
    struct host host;
    tavrin_burner* burner = tavrin_burner_create();
    int32_t result;
    /* The report is reset before the create check, so a failed create still leaves every count at
       0 and error at -1. */
    memset(report, 0, sizeof *report);
    report->error = -1;
    host.report = report;
    host.on_verifying = on_verifying;
    host.user = user;
    if (!burner) return -1;
    tavrin_burner_set_event_callback(burner, on_event, &host);
    tavrin_burner_init(burner);
    tavrin_burner_set_decode(burner, 0);
    /* A negative setting skips the call, so the burner keeps its default, as for a host that never
       asks. */
    if (simulate >= 0) tavrin_burner_set_simulate(burner, simulate);
    if (verify >= 0) tavrin_burner_set_verify(burner, verify);
    tavrin_burner_add_file(burner, file);
    /* 7056 kilobytes per second is the fastest speed the virtual writer lists. */
    result = tavrin_burner_burn(burner, drive, 7056);
    tavrin_burner_destroy(burner);
    return result;
}
