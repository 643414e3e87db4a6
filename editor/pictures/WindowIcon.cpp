/*
 * Draws the window's icon at two sizes, 32 and 16 pixels, as rows of characters that one palette
 * turns into colours. Both drawings become constexpr Pictures, which the two functions hand out by
 * reference; frmMDescription lists them as the window's icons.
 */
#include "ClassicColours.h"
#include "Pictures.h"

namespace tavelin::editor {
namespace {

using platform::PaletteEntry;
using platform::Picture;

// Each character in the rows of both drawings is looked up here, and '.' leaves the pixel
// transparent. Both sizes share this one table, so a colour changed here changes both icons.
constexpr PaletteEntry kIconPalette[] = {
    {'.', platform::kTransparent}, {'k', classic::kBlack},  {'w', classic::kWhite},
    {'r', classic::kRed},          {'m', classic::kMaroon}, {'g', classic::kGrey},
    {'s', classic::kSilver},       {'b', classic::kBlue},   {'a', classic::kAqua},
};

// Rows are kept one to a line so the drawings stay legible.
// clang-format off
constexpr const char* kRows32[] = {
    "................................",
    ".......kkkkkkkkkkkkkkkkkkkkkk...",
    ".......krrrrrrrrrrrrrrrrrrrrk...",
    "......kkrrkkrrkkrrkkrrkkrrrmk...",
    ".....kwskkwskkwskkwskkwskrrmk...",
    ".....ksskksskksskksskksskrrmk...",
    ".....kskrkskrkskrkskrkskrrrmk...",
    "...kkkskkkskkkskkkskkkskkkkmk...",
    "...kwkkwwkkwwkkwwkkwwkkwwwkgk...",
    "...kwwkwrwkwwwkwwwkwwwkwwwkgk...",
    "...kwwwwrwwwwwwwwwwwwwwwwwkgk...",
    "...kwwwwrwwwwwwwwwwwwwwwwwkg....",
    "...kbbbbrbbbbbbbbbbbbbbbbbkg....",
    "...kwwwwrwwwwwwwwwwwwwwwwwkg....",
    "...kwwwwrwwwwwwwwwwwwwwwwwkg....",
    "...kbbbbrbbbbbbbbbbbbbbbbbkg....",
    "...kwwwwrwwwwwwwwwwwwwwwwwkg....",
    "...kwwwwrwwwwwwwwwwwwwwwwwkg....",
    "...kbbbbrbbbbbbbbbbbbbbbbbkg....",
    "...kwwwwrwwwwwwwwwwwwwwwwwkg....",
    "...kwwwwrwwwwwwwwwwwwwwwwwkg....",
    "...kbbbbrbbbbbbbbbbbbbbbbbkg....",
    "...kwwwwrwwwwwwwwwwwwwwwwwkg....",
    "...kwwwwrwwwwwwwwwwwwwwwwwkg....",
    "...kbbbbrbbbbbbbbbbbbbbbbbkg....",
    "...kwwwwrwwwwwwwwwwwwwwwwwkg....",
    "...kwwwwrwwwwwwwwwwwwwwwwwkg....",
    "...kwwwwrwwwwwwwwwwwwwwwwwkg....",
    "...kkkkkkkkkkkkkkkkkkkkkkkkg....",
    "....gggggggggggggggggggggggg....",
    "................................",
    "................................",
};

// The row count and the length of each row must both equal 16, matching the width and height given
// to kIcon16.
constexpr const char* kRows16[] = {
    "....kkkkkkkkkkk.",
    "....krrrrrrrrmk.",
    "..kkkkkrkkrkkmk.",
    "..kskksrksrksmk.",
    ".kkskkskkskksmk.",
    ".kwkrwkwwkwwkgk.",
    ".kwwrwwwwwwwkgk.",
    ".kbbrbbbbbbbkg..",
    ".kwwrwwwwwwwkg..",
    ".kbbrbbbbbbbkg..",
    ".kwwrwwwwwwwkg..",
    ".kbbrbbbbbbbkg..",
    ".kwwrwwwwwwwkg..",
    ".kwwrwwwwwwwkg..",
    ".kkkkkkkkkkkkg..",
    "..gggggggggggg..",
};
// clang-format on

constexpr Picture kIcon32{"notepad32", 32, 32, kIconPalette, kRows32};
// Unlike the hand cursor, which passes 12 and 1 as its hot spot, the icons pass only a name, a
// size, a palette and rows.
constexpr Picture kIcon16{"notepad16", 16, 16, kIconPalette, kRows16};

}  // namespace

// These are constexpr objects with static storage, so the references they return stay valid for
// the whole run.
const platform::Picture& windowIcon32() { return kIcon32; }
const platform::Picture& windowIcon16() { return kIcon16; }

}  // namespace tavelin::editor
