// The match context's calls and the PANOSE distance.
#include <gtest/gtest.h>

#include <cstring>

#include "fontbay/panose/panose_match.h"

namespace {

// The first three numbers differ from each other in at most two digits. Bold changes only digit 2
// (6 to 7) and italic only digit 7 (2 to 9), so a distance between kArial and either one isolates
// a single penalty.
constexpr PanoseNumber kArial = {2, 11, 6, 4, 2, 2, 2, 2, 2, 4};
constexpr PanoseNumber kArialBold = {2, 11, 7, 4, 2, 2, 2, 2, 2, 4};
constexpr PanoseNumber kArialItalic = {2, 11, 6, 4, 2, 2, 2, 9, 2, 4};
constexpr PanoseNumber kTimes = {2, 2, 6, 3, 5, 4, 5, 2, 3, 4};
constexpr PanoseNumber kCourier = {2, 7, 4, 9, 2, 2, 5, 2, 4, 4};

// The number is taken by value, so the shared constants stay as they are. Digits count from 0:
// with(kArial, 2, 5) changes the weight.
PanoseNumber with(PanoseNumber n, size_t digit, uint8_t value) {
    n[digit] = value;
    return n;
}

class PanoseDistanceTest : public ::testing::Test {
protected:
    // ASSERT rather than EXPECT, because a fatal failure in SetUp skips the test body, which would
    // otherwise run on a context that was never filled.
    void SetUp() override { ASSERT_EQ(PanoseMatchInit(&context_, sizeof context_), 120); }

    // Asks for B's own family, so the check on the requested family cannot fail through this
    // helper. Tests of that check call PanoseDistance directly.
    uint16_t distance(const PanoseNumber &a, const PanoseNumber &b) {
        return PanoseDistance(&context_, a.data(), 10, b.data(), 10, b[0]);
    }

    PanoseMatchContext context_;
};

TEST_F(PanoseDistanceTest, InitialisationFillsTheContext) {
    EXPECT_EQ(sizeof(PanoseMatchContext), 120u);
    EXPECT_EQ(context_.magic, kPanoseMatchMagic);
    EXPECT_EQ(context_.threshold, 30);
    EXPECT_EQ(context_.noThreshold, 0);
    EXPECT_EQ(context_.reserved, 1u);
    EXPECT_EQ(context_.fallback, 1);
    const uint8_t expected[10] = {2, 7, 4, 9, 2, 5, 5, 2, 4, 4};
    EXPECT_EQ(std::memcmp(context_.defaultNumber, expected, 10), 0);
    for (size_t s = 0; s < 8; ++s) {
        EXPECT_EQ(context_.customFamilyA[s], 0);
        EXPECT_EQ(context_.customFamilyB[s], 0);
        for (uint8_t w : context_.customWeights[s])
            EXPECT_EQ(w, 0);
    }
}

TEST_F(PanoseDistanceTest, TooSmallAContextIsRefusedAndLeftInvalid) {
    // One byte short gives the needed size negated, and also clears the magic that SetUp had made
    // valid. From then on even equal numbers do not match and the setters refuse.
    EXPECT_EQ(PanoseMatchInit(&context_, sizeof context_ - 1), -120);
    EXPECT_EQ(context_.magic, 0u);
    EXPECT_EQ(distance(kArial, kArial), kPanoseNoMatch);
    EXPECT_EQ(PanoseSetThreshold(&context_, 10), 0);
    // Three bytes or fewer: not even the magic is touched.
    PanoseMatchContext other;
    // The marker value shows whether the call wrote anything. A four-byte magic cannot be cleared
    // inside three bytes, so the call has to leave it alone.
    other.magic = 0x12345678;
    EXPECT_EQ(PanoseMatchInit(&other, 3), -120);
    EXPECT_EQ(other.magic, 0x12345678u);
    EXPECT_EQ(PanoseMatchInit(nullptr, 120), 0);
}

TEST_F(PanoseDistanceTest, EndingInvalidatesTheContextOnce) {
    EXPECT_EQ(PanoseMatchEnd(&context_), 1);
    EXPECT_EQ(PanoseMatchEnd(&context_), 0);
    EXPECT_EQ(PanoseMatchEnd(nullptr), 0);
    EXPECT_EQ(distance(kArial, kArial), kPanoseNoMatch);
}

TEST_F(PanoseDistanceTest, FallbackAndThresholdSetters) {
    // The fallback setter returns the previous value: 1 from the initialisation, then the 0 just
    // set. A returned 0 is therefore ambiguous, and the field itself has to be read to see whether
    // the call took effect.
    EXPECT_EQ(PanoseSetFallback(&context_, 0), 1);
    EXPECT_EQ(PanoseSetFallback(&context_, 7), 0);
    EXPECT_EQ(context_.fallback, 7);
    EXPECT_EQ(PanoseSetThreshold(&context_, 60), 1);
    EXPECT_EQ(context_.threshold, 60);
    EXPECT_EQ(PanoseSetThreshold(&context_, 0xFFFF), 0);
    EXPECT_EQ(context_.threshold, 60);
    // Ending the context leaves the other fields readable, so the 7 that remains proves the
    // refused setter wrote nothing.
    PanoseMatchEnd(&context_);
    EXPECT_EQ(PanoseSetFallback(&context_, 1), 0);
    EXPECT_EQ(context_.fallback, 7);
}

// Each pair is measured twice, under the default limit of 30 and without a limit, which separates
// pairs that are merely too far apart from pairs that cannot be compared. In the last column
// kPanoseNoMatch - 1 is a marker for "some distance, value not checked".
struct DistanceCase {
    const char *what;
    PanoseNumber a, b;
    uint16_t atThreshold30; // kPanoseNoMatch for none
    uint16_t unlimited;
};

TEST_F(PanoseDistanceTest, DistancesOfLatinTextFonts) {
    const PanoseNumber w5 = with(kArial, 2, 5), w2 = with(kArial, 2, 2);
    // Weight 6 against 7 costs 16 but 6 against 5 only 8, so the penalty depends on the direction
    // of the step as well as its size. A digit of 0 costs nothing against any value, while a 1
    // costs even against another 1.
    const DistanceCase cases[] = {
        {"equal", kArial, kArial, 0, 0},
        {"Arial against Arial Bold", kArial, kArialBold, 16, 16},
        {"weight 6 against 5", kArial, w5, 8, 8},
        {"weight 2 against 6", w2, kArial, kPanoseNoMatch, 32},
        {"upright against italic", kArial, kArialItalic, 24, 24},
        {"contrast one step", kArial, with(kArial, 4, 3), 5, 5},
        {"any digit", kArial, with(kArial, 1, 0), 0, 0},
        {"no-fit digit", kArial, with(kArial, 1, 1), kPanoseNoMatch, 70},
        {"both no fit", with(kArial, 3, 1), with(kArial, 3, 1), kPanoseNoMatch, 90},
        {"serif against sans", kTimes, kArial, kPanoseNoMatch, kPanoseNoMatch - 1},
        {"monospaced against proportional", kCourier, with(kCourier, 3, 4), kPanoseNoMatch, 36},
        {"a digit above its highest value", kArial, with(kArial, 1, 16), kPanoseNoMatch,
         kPanoseNoMatch},
        {"x-height above 7", kArial, with(kArial, 9, 8), kPanoseNoMatch, kPanoseNoMatch},
    };
    for (const auto &c : cases) {
        // Set back on every pass, since the previous pass left the limit switched off.
        context_.noThreshold = 0;
        EXPECT_EQ(distance(c.a, c.b), c.atThreshold30) << c.what;
        context_.noThreshold = 1;
        uint16_t unlimited = distance(c.a, c.b);
        if (c.unlimited == kPanoseNoMatch - 1)
            EXPECT_NE(unlimited, kPanoseNoMatch) << c.what << " measures without a limit";
        else
            EXPECT_EQ(unlimited, c.unlimited) << c.what;
        // Still runs without a limit, so the swapped call is compared with the unlimited distance
        // and not with the limited one.
        EXPECT_EQ(distance(c.b, c.a), unlimited) << c.what << " is symmetric";
    }
}

TEST_F(PanoseDistanceTest, TheThresholdIsTheLargestAcceptedSum) {
    // The two differences add up, 16 for bold and 24 for italic, so the sum of 40 is refused at
    // 30, accepted at 40 and refused again at 39. A threshold of 0 leaves only pairs whose sum is
    // 0.
    const PanoseNumber italicBold = with(kArialBold, 7, 9); // 16 + 24
    EXPECT_EQ(distance(kArial, italicBold), kPanoseNoMatch);
    ASSERT_EQ(PanoseSetThreshold(&context_, 40), 1);
    EXPECT_EQ(distance(kArial, italicBold), 40);
    ASSERT_EQ(PanoseSetThreshold(&context_, 39), 1);
    EXPECT_EQ(distance(kArial, italicBold), kPanoseNoMatch);
    ASSERT_EQ(PanoseSetThreshold(&context_, 0), 1);
    EXPECT_EQ(distance(kArial, kArial), 0);
    EXPECT_EQ(distance(kArial, kArialBold), kPanoseNoMatch);
}

TEST_F(PanoseDistanceTest, NumbersThatCannotBeComparedNeverMatch) {
    // With the limit off, a refusal below can only mean that the numbers are not comparable, not
    // that they are too far apart.
    context_.noThreshold = 1;
    const PanoseNumber family7 = {7, 3, 3, 3, 3, 3, 3, 3, 3, 3};
    EXPECT_EQ(distance(family7, family7), 0) << "equal numbers of a family without penalties";
    EXPECT_EQ(distance(family7, with(family7, 5, 4)), kPanoseNoMatch);
    EXPECT_EQ(distance(with(family7, 5, 1), with(family7, 5, 1)), kPanoseNoMatch);
    for (uint8_t family : {0, 1, 128, 255}) {
        PanoseNumber odd = with(kArial, 0, family);
        EXPECT_EQ(distance(odd, odd), kPanoseNoMatch) << int(family);
        EXPECT_EQ(PanoseDistance(&context_, kArial.data(), 10, odd.data(), 10, 2), kPanoseNoMatch)
            << int(family);
    }
    EXPECT_EQ(distance(kPanoseUnknown, kPanoseUnknown), kPanoseNoMatch);
    // B's family must be the one asked for, even where a cross-family pair exists.
    const PanoseNumber family6 = {6, 2, 6, 3, 2, 4, 2, 3, 2, 2};
    // Family 6 is A's family here while B is of family 2, so the request does not fit B and the
    // call refuses.
    EXPECT_EQ(PanoseDistance(&context_, family6.data(), 10, kArial.data(), 10, 6), kPanoseNoMatch);
    // The length has to be exactly 10. The call with 11 claims one byte more than the array holds,
    // so it must be refused before the digits are read.
    EXPECT_EQ(PanoseDistance(&context_, kArial.data(), 9, kArial.data(), 10, 2), kPanoseNoMatch);
    EXPECT_EQ(PanoseDistance(&context_, kArial.data(), 10, kArial.data(), 11, 2), kPanoseNoMatch);
    EXPECT_EQ(PanoseDistance(&context_, nullptr, 10, kArial.data(), 10, 2), kPanoseNoMatch);
}

TEST_F(PanoseDistanceTest, CrossFamilyPairComparesTheMappedDigitsEitherWayRound) {
    context_.noThreshold = 1;
    const PanoseNumber family6 = {6, 11, 6, 4, 2, 2, 2, 2, 2, 2};
    // The requested family follows whichever number is passed as B: 2 when that is Arial, 6 when
    // the order is turned round.
    uint16_t direct = PanoseDistance(&context_, family6.data(), 10, kArial.data(), 10, 2);
    uint16_t reversed = PanoseDistance(&context_, kArial.data(), 10, family6.data(), 10, 6);
    EXPECT_NE(direct, kPanoseNoMatch);
    EXPECT_EQ(direct, reversed);
    // Digit 3 of family 6 meets proportion and letterform; 4 against 6 costs in both.
    const PanoseNumber narrower = with(family6, 3, 6);
    EXPECT_GT(PanoseDistance(&context_, narrower.data(), 10, kArial.data(), 10, 2), direct);
}

TEST_F(PanoseDistanceTest, CustomWeightSetsReplaceTheDefaults) {
    // The first slot is for family 2 against family 2, with one weight per digit. Arial and Arial
    // Bold differ only in digit 2, whose penalty is 2, so weight 1 gives 2 where the default
    // weight of 8 gives 16.
    context_.customFamilyA[0] = 2;
    context_.customFamilyB[0] = 2;
    const uint8_t weights[10] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::memcpy(context_.customWeights[0], weights, 10);
    EXPECT_EQ(distance(kArial, kArialBold), 2) << "weight penalty 2 x weight 1";
    context_.customFamilyA[0] = 0; // the list ends before the set
    EXPECT_EQ(distance(kArial, kArialBold), 16);
}

} // namespace
