#pragma once
// Where the menu buttons answer the mouse, in the 800 x 600 overlay with y
// from the top; all bounds inclusive. The frames are drawn 148 wide from x 10,
// 168, 326, 484 and 642, so the areas lie one pixel inside them left and right.
#include <cstdint>

// Column 1 to 5 of either button row.
inline bool inButtonColumn(int32_t column, int32_t x) {
    const int32_t left = 11 + 158 * (column - 1);
    return column >= 1 && column <= 5 && x >= left && x <= left + 146;
}
// Bottom buttons B1 to B5.
inline bool inBottomButton(int32_t column, int32_t x, int32_t y) {
    return inButtonColumn(column, x) && y >= 541 && y <= 599;
}
// Top buttons T1 to T5.
inline bool inTopButton(int32_t column, int32_t x, int32_t y) {
    return inButtonColumn(column, x) && y >= 1 && y <= 53;
}

// The value rows of the options screen.
enum class OptionRow : int32_t { Resolution, ColourDepth, DepthBuffer, Sound, Music };
inline bool inOptionRow(OptionRow row, int32_t x, int32_t y) {
    static const int32_t kTops[5] = {131, 181, 231, 331, 381};
    const int32_t top = kTops[static_cast<int32_t>(row)];
    return x >= 231 && x <= 549 && y >= top && y <= top + 28;
}
