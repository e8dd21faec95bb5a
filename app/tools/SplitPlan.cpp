/*
 * Works out a split from the source length and the box's figure. By parts, it divides the length
 * by the count; by seconds, it divides the length by the part length. A request that cannot be met
 * returns a plan with its refusal set and no part count.
 */
#include "app/tools/SplitPlan.h"

#include "app/tools/RunTexts.h"

namespace quorvex {

SplitPlan PlanSplit(SplitMode mode, int sourceLengthSeconds, int number) {
    SplitPlan plan;
    if (mode == SplitMode::ByParts) {
        if (number < 1) {
            plan.refusal = SplitRefusal::NoParts;
            return plan;
        }
        // 10 s in 4 parts gives 10/4: 2 with rest 2, a half, and 2 is even, so 2 s. 1 s in 3 parts
        // gives 0, which is refused as TooSmall.
        plan.partLength = static_cast<int>(RoundedQuotient(sourceLengthSeconds, number));
        if (plan.partLength < 1) {
            plan.refusal = SplitRefusal::TooSmall;
            return plan;
        }
        plan.partCount = number;
        plan.runMaximum = number * 100;
        return plan;
    }
    if (number < 1) {
        plan.refusal = SplitRefusal::NoPartLength;
        return plan;
    }
    plan.partLength = number;
    // The source must be longer than one part; a source exactly one part long is refused.
    if (sourceLengthSeconds <= number) {
        plan.refusal = SplitRefusal::TooSmall;
        return plan;
    }
    plan.partCount = static_cast<int>(RoundedQuotient(sourceLengthSeconds, number));
    // Rounded separately from the part count: 250 s by 60 gives 4 parts but a maximum of 25000/60,
    // which rounds to 417.
    plan.runMaximum = static_cast<int>(RoundedQuotient(qint64(sourceLengthSeconds) * 100, number));
    return plan;
}

QString SplitRefusalMessage(SplitRefusal refusal) {
    switch (refusal) {
        case SplitRefusal::TooSmall:
            return QStringLiteral("Source file length is to small.") + QString(7, QLatin1Char(' '));
        case SplitRefusal::NoParts:
            return QStringLiteral("Split to at least 1 part.");
        case SplitRefusal::NoPartLength:
            return QStringLiteral("A part must be at least 1 second long.");
        case SplitRefusal::None:
            break;
    }
    // None gives an empty message.
    return {};
}

}  // namespace quorvex
