/*
 * Checks the conversions between minute:second:frame and sector addresses, the bounded shift and
 * bit helpers, and the splitter for MSF text. Where a class form exists, it is checked against the
 * same numbers as the free function.
 */
#include <gtest/gtest.h>

#include "burner/drive/AddressMath.h"
#include "burner/drive/cCDROM.h"
#include "burner/drive/clsMISC.h"
#include "burner/drive/clsMSF.h"

namespace tavrin {
namespace {

// With positive set to false, minutes of 90 and above count as lead-in. So 90:00:00 is 405000 −
// 150 − 450000 = −45150, while 89:59:74 stays positive at 404849.
TEST(AddressMath, MsfToLbaWithTheLeadInRule) {
    struct Case {
        int m, s, f;
        bool positive;
        int lba;
    } cases[] = {
        {0, 2, 0, true, 0},          {0, 0, 0, true, -150},      {90, 0, 0, false, -45150},   {90, 0, 0, true, 404850},
        {89, 59, 74, false, 404849}, {97, 24, 0, false, -11850}, {79, 59, 74, false, 359849},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MSF2LBA(c.m, c.s, c.f, c.positive), c.lba) << c.m << ":" << c.s << ":" << c.f;
        EXPECT_EQ(cCDROM::MSF2LBA(c.m, c.s, c.f, c.positive), c.lba);
    }
}

TEST(AddressMath, LbaToMsfText) {
    EXPECT_EQ(LBA2MSF(0), "00:02:00");
    EXPECT_EQ(LBA2MSF(-150), "00:00:00");
    EXPECT_EQ(LBA2MSF(-151), "99:59:74");  // below −150 the lead-in offset applies
    EXPECT_EQ(LBA2MSF(-11850), "97:24:00");
    EXPECT_EQ(LBA2MSF(359849), "79:59:74");
    // Minutes are not wrapped: 450000 + 150 frames prints as 100:02:00.
    EXPECT_EQ(LBA2MSF(450000), "100:02:00");
}

TEST(AddressMath, ShiftsAreLogicalAndBounded) {
    EXPECT_EQ(LShift(1, 4), 16);
    EXPECT_EQ(LShift(5, 0), 5);
    // A negative shift leaves the value unchanged, and a shift of 32 or more gives 0.
    EXPECT_EQ(LShift(5, -3), 5);
    EXPECT_EQ(LShift(1, 32), 0);
    EXPECT_EQ(LShift(1, 31), INT32_MIN);
    EXPECT_EQ(RShift(-1, 28), 0xF);  // zero-filled, not sign-extended
    EXPECT_EQ(RShift(0x100, 8), 1);
    EXPECT_EQ(RShift(-1, 40), 0);
    EXPECT_TRUE(IsBitSet(0x40, 6));
    EXPECT_FALSE(IsBitSet(0x40, 5));
    EXPECT_FALSE(IsBitSet(0xFF, 8));
}

TEST(AddressMath, MsfTextSplitsIntoParts) {
    const MsfParts p = MSF2Parts("97:24:07");
    EXPECT_EQ(p.minutes, 97);
    EXPECT_EQ(p.seconds, 24);
    EXPECT_EQ(p.frames, 7);
    const MsfParts odd = MSF2Parts("garbage");
    EXPECT_EQ(odd.minutes, 0);
    EXPECT_EQ(odd.seconds, 0);
    EXPECT_EQ(clsMISC().MSF2Parts("100:02:00").minutes, 100);
}

TEST(ClsMsf, LeadInTimeRoundTripsToThePositiveForm) {
    clsMSF msf;
    msf.SetLBA(-11850);
    EXPECT_EQ(msf.MSF(), "97:24:00");
    EXPECT_EQ(msf.M, 97);
    EXPECT_EQ(msf.s, 24);
    EXPECT_EQ(msf.F, 0);
    // LBA() reports the positive form, 97·4500 + 24·75 − 150 = 438150, not the −11850 that was
    // set.
    EXPECT_EQ(msf.LBA(), 438150);
    msf.SetMSF("01:00:10");
    EXPECT_EQ(msf.LBA(), 4500 + 10 - 150);
}

}  // namespace
}  // namespace tavrin
