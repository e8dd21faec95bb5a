// The checks a host asks for around a burn: whether the drive can test-write, and reading the
// disc back once it is closed.
#include "burner/drive/clsDriveInf.h"
#include "burner/writer/DiscVerifier.h"
#include "burner/writer/clsCDCDWriter.h"

namespace tavrin {

bool clsCDCDWriter::DriveCanTestWrite(std::uint32_t writeCapabilities) {
    // The capabilities page's Test Write bit, or a write mode that took the test bit when the
    // drive was probed: drives report one or the other.
    const std::uint32_t testBits = (1u << kWriteTestWrite) | (1u << kWriteTrackAtOnceTest);
    if (writeCapabilities & testBits) return true;
    failureReason_ = "The drive cannot simulate a burn: it offers no test write.";
    return false;
}

std::int32_t clsCDCDWriter::VerifyDisc(const std::string& DrvID) {
    Events().StartVerifying();
    DiscVerifier verifier(DrvID, bCancel, Events());
    const DiscVerifier::Outcome outcome = verifier.Check(sentSectors_);
    if (outcome == DiscVerifier::Outcome::Differs) {
        failureReason_ = verifier.Reason();
        return kBurnVerifyFailed;
    }
    if (outcome == DiscVerifier::Outcome::Same) Events().Verified();
    return kBurnDone;
}

}  // namespace tavrin
