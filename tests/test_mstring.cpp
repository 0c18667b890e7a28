// The exported wide string: growth, appends from its own text, copies.
#include "TestSupport.h"
#include <gtest/gtest.h>

using namespace Qelvo;

TEST(MString, SetLengthGrowsWithZerosAndRefusesNegativeLengths) {
    MString s(L"abc");
    s.SetLength(8);
    ASSERT_EQ(s.GetLength(), 8);
    EXPECT_STREQ(s.GetString(), L"abc");
    // The loop runs through index 8, one past the last character, so it checks the terminator
    // along with the five added characters.
    for (int i = 3; i <= 8; ++i) EXPECT_EQ(s.GetString()[i], 0) << "character " << i;
    s.SetLength(2);
    EXPECT_STREQ(s.GetString(), L"ab");
    EXPECT_EQ(s.GetLength(), 2);
    s.SetLength(-4);
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_STREQ(s.GetString(), L"");
}

TEST(MString, AppendingItsOwnTextWhileGrowing) {
    // Each append outgrows the buffer, so the source text must survive the reallocation.
    MString s(L"0123456789");
    // The source starts five characters into the string's own buffer, so a length of n becomes 2n
    // - 5: 10, 15, 25, 45, 85, 165, 325.
    for (int i = 0; i < 6; ++i) s += s.GetString() + 5;
    MString expected(L"0123456789");
    // The tail is copied into a separate string first, so this reference result never reads from a
    // buffer that is being grown.
    for (int i = 0; i < 6; ++i) expected = expected + MString(expected.GetString() + 5);
    EXPECT_EQ(s.GetLength(), expected.GetLength());
    EXPECT_TRUE(s == expected);
}

TEST(MString, CopiesShareUntilWritten) {
    MString a(L"shared");
    MString b(a);
    // Equal pointers, not just equal text, show that the copy took no buffer of its own. GetBuffer
    // must then separate b before the write, or a would change too.
    EXPECT_EQ(a.GetString(), b.GetString());
    b.GetBuffer()[0] = L'S';
    EXPECT_STREQ(a.GetString(), L"shared");
    EXPECT_STREQ(b.GetString(), L"Shared");
    MString c;
    c.Format(L"%d-%s", 42, L"x");
    EXPECT_STREQ(c.GetString(), L"42-x");
}

TEST(MString, FormatBeyondTheLimitEndsEmpty) {
    MString s(L"old");
    // Wider than the formatting limit: the buffer stops growing and the string is empty.
    s.Format(L"%2000000d", 1);
    EXPECT_TRUE(s.IsEmpty());
    // The same object formats again, which shows that the failed call left it usable.
    s.Format(L"%5d", 7);
    EXPECT_STREQ(s.GetString(), L"    7");
}

TEST(MString, AppendingItselfOrAShareOfItself) {
    MString s(L"ab");
    s += s;
    EXPECT_STREQ(s.GetString(), L"abab");
    MString share(s);
    s += share;
    EXPECT_STREQ(s.GetString(), L"abababab");
    EXPECT_STREQ(share.GetString(), L"abab");
    // With eight characters, offset 6 leaves the last two, so the result has ten.
    s += s.GetString() + 6;
    EXPECT_STREQ(s.GetString(), L"ababababab");
}

TEST(MString, MidLeftAndRightClampToTheText) {
    const MString s(L"abcdef");
    struct Case { MString got; const wchar_t* want; };
    // A negative start counts as 0 and keeps its count, so Mid(-3, 2) is "ab". In Mid(1,
    // 0x7FFFFFFF), start plus count would exceed an int.
    const Case cases[] = {
        {s.Mid(2), L"cdef"},          {s.Mid(2, 2), L"cd"},      {s.Mid(-3, 2), L"ab"},
        {s.Mid(4, 100), L"ef"},       {s.Mid(1, 0x7FFFFFFF), L"bcdef"}, {s.Mid(9), L""},
        {s.Left(0x7FFFFFFF), L"abcdef"}, {s.Right(2), L"ef"},     {s.Right(-1), L""},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.got.GetString(), c.want);
}
