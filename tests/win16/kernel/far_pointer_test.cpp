// Far pointers: memory lent under a selector for as long as the loan lives,
// read within what was lent; and global memory blocks, whose handles are
// their selectors.
#include "win16/kernel/far_pointer.h"
#include "win16/kernel/global_memory.h"
#include "win16/windows.h"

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

// A global block: zeroed, written through GlobalLock, read by another
// module by its handle and, as a fixed block's selector, through the far
// pointer MAKELP(handle, 0); gone once freed.
TEST(GlobalMemory, ABlockIsReadByItsHandleAndItsFarPointerUntilFreed) {
    HGLOBAL h = GlobalAlloc(GHND, 6);
    ASSERT_NE(h, 0);
    EXPECT_EQ(GlobalSize(h), 6u);
    auto *bytes = static_cast<char *>(GlobalLock(h));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::memcmp(bytes, "\0\0\0\0\0\0", 6), 0);
    std::memcpy(bytes, "hello", 6);
    EXPECT_FALSE(GlobalUnlock(h)) << "no lock is left";
    EXPECT_FALSE(GlobalUnlock(h)) << "an unlocked block cannot be unlocked";

    const auto block = win16::kernel::globalBlock(h);
    ASSERT_EQ(block.size(), 6u);
    EXPECT_EQ(std::memcmp(block.data(), "hello", 6), 0);
    EXPECT_EQ(textAt(MAKELP(h, 0)), "hello");
    std::size_t room = 0;
    EXPECT_EQ(nearPointer(MAKELP(h, 4), &room), bytes + 4);
    EXPECT_EQ(room, 2u);

    EXPECT_EQ(GlobalFree(h), 0);
    EXPECT_TRUE(win16::kernel::globalBlock(h).empty());
    EXPECT_EQ(nearPointer(MAKELP(h, 0)), nullptr);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalFree(h), h) << "a freed handle names nothing";
    EXPECT_EQ(GlobalAlloc(GHND, 0x7FFFFFFF), 0) << "more than a block holds";
}
