/*
 * Formats and parses the three fields as "MM:SS:FF" text and converts them to and from a block
 * address through the shared address arithmetic; SetLBA goes through the text form.
 */
#include "burner/drive/clsMSF.h"

#include <cstdio>

#include "burner/drive/AddressMath.h"

namespace tavrin {

std::string clsMSF::MSF() const {
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", M, s, F);
    return text;
}

void clsMSF::SetMSF(const std::string& text) {
    const MsfParts parts = MSF2Parts(text);
    M = parts.minutes;
    s = parts.seconds;
    F = parts.frames;
}

std::int32_t clsMSF::LBA() const { return MSF2LBA(M, s, F, true); }

void clsMSF::SetLBA(std::int32_t lba) { SetMSF(LBA2MSF(lba)); }

}  // namespace tavrin
