#pragma once

// The generated table behind ReadingInitials (ReadingInitialsTable.cpp, written by
// tools/pinyin/make_initials_table.py): segments of consecutive code points, ascending.
namespace ReadingInitialsTable {

struct Segment
{
    char32_t first;      // code point of letters[0]
    int length;          // letters in the segment
    const char *letters; // lower-case initial per code point, ' ' for none
};

extern const Segment segments[];
extern const int segmentCount;

} // namespace ReadingInitialsTable
