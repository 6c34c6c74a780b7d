// Far pointers: memory lent under a selector for as long as the loan lives,
// read within what was lent.
#include "win16/kernel/far_pointer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using win16::kernel::FarLoan;
using win16::kernel::nearPointer;
using win16::kernel::textAt;

TEST(FarPointer, ALoanNamesItsMemoryWithinItsLengthAndOnlyWhileItLives) {
    char buffer[8] = "abcdefg";
    LPARAM far = 0;
    {
        FarLoan loan(buffer, sizeof buffer);
        far = loan.pointer();
        ASSERT_NE(far, 0);
        EXPECT_EQ(far & 0xFFFF, 0) << "the offset starts at 0";
        struct Case {
            LPARAM pointer;
            const char *at;
            std::size_t room;
        };
        const Case cases[] = {
            {far, buffer, 8},
            {far + 3, buffer + 3, 5},
            {far + 7, buffer + 7, 1},
            {far + 8, nullptr, 0},       // past the end
            {0, nullptr, 0},             // a null pointer
            {far + 0x10000, nullptr, 0}, // a selector not lent
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.pointer);
            std::size_t room = 99;
            EXPECT_EQ(nearPointer(c.pointer, &room), c.at);
            EXPECT_EQ(room, c.room);
        }
        // Two loans at once name different memory.
        char other[2] = "z";
        FarLoan second(other, sizeof other);
        EXPECT_NE(second.pointer(), far);
        EXPECT_EQ(nearPointer(second.pointer()), other);
    }
    EXPECT_EQ(nearPointer(far), nullptr) << "the loan is over";
}

TEST(FarPointer, ATextIsReadNoFurtherThanWhatWasLent) {
    const FarLoan text("Letter");
    EXPECT_EQ(textAt(text.pointer()), "Letter");
    EXPECT_EQ(textAt(text.pointer() + 3), "ter");
    char unterminated[4] = {'A', '4', 'x', 'y'};
    const FarLoan part(unterminated, 2);
    EXPECT_EQ(textAt(part.pointer()), "A4");
    EXPECT_EQ(textAt(0), "");
    const FarLoan none(nullptr, 4);
    EXPECT_EQ(none.pointer(), 0);
}

} // namespace
