/*
 * Holds the program's icon as XPM text at 32, 24 and 16 pixels and gathers the three into one icon
 * resource. IconAt in IconArt.cpp searches that list for an exact size and lets Qt parse the
 * matching picture. Each array has a fixed order: a header with width, height, number of colours
 * and characters per pixel, then the colour lines, then one string per pixel row. The parser gets
 * no array length, so header and contents must agree.
 */
#include "res/Resource.h"
#include "res/ResourceTables.h"

namespace {

// A globe with a small network of three linked nodes, drawn in colours of the 16-colour
// palette ('.' is transparent).
// clang-format off
constexpr const char* kIcon32[] = {
    "32 32 10 1",
    ". c None",
    "k c #000080",
    "b c #0000FF",
    "t c #008080",
    "g c #008000",
    "l c #00FF00",
    "c c #00FFFF",
    "w c #FFFFFF",
    "y c #FFFF00",
    "r c #800000",
    "................................",
    "...........kkkkkkkkkk...........",
    ".........kkkkbbttbbkkkk.........",
    ".......kkkllllbttbbbbbkkk.......",
    "......kkltlllllttbbbbbtbkk......",
    ".....kkltllllllttbbbbbgtbkk.....",
    "....kkttttttttttttttttttttkk....",
    "...kklltlllllllttbbgggggrrgkk...",
    "...kbltlcccllllttbbggggrwwrgk...",
    "..kklltlcccllllttbbgggyrwwrgkk..",
    "..kblltlcclllllttbbggyggrrgggk..",
    ".kkbltlllllllllttbbgygggygtggkk.",
    ".kkbbtllllllllgttbyyggggygtggkk.",
    ".kbbbtlllllllggttybbgggyggtggbk.",
    ".kbbbtllllllgggyybbbbggyggtggbk.",
    ".kttttttttttttyttttttttyttttttk.",
    ".kttttttttttyytttttttttyttttttk.",
    ".kbbbtbllggygggttbbbbggyggtbbbk.",
    ".kbbbtblggyggggttgbbgggyggtbbbk.",
    ".kkbbtbrrygggggttggbgggyggtbbkk.",
    ".kkbbtrwwrgggggttggbgggyggtbbkk.",
    "..kbbbrwwryygggttggbggyggtbbbk..",
    "..kkbbtrrgggyyyttgggggyggtbbkk..",
    "...kbbtbbggggggyyyggbbygbtbbk...",
    "...kkbbtbggggggttgyyybrrtbbkk...",
    "....kktttttttttttttttrwwrtkk....",
    ".....kkbtbbggggttbbbbrwwrkk.....",
    "......kkbtbbbbbttbbbbbrrkk......",
    ".......kkkbbbbbttbbbbbkkk.......",
    ".........kkkkbbttbbkkkk.........",
    "...........kkkkkkkkkk...........",
    "................................"
};

// The header promises 1 + 10 + 24 = 35 strings: itself, the colours and the pixel rows. A colour
// added without raising the 10 would be read as the first pixel row.
constexpr const char* kIcon24[] = {
    "24 24 10 1",
    ". c None",
    "k c #000080",
    "b c #0000FF",
    "t c #008080",
    "g c #008000",
    "l c #00FF00",
    "c c #00FFFF",
    "w c #FFFFFF",
    "y c #FFFF00",
    "r c #800000",
    "........................",
    "........kkkkkkkk........",
    "......kkklbttbbkkk......",
    ".....kkllllttbbbtkk.....",
    "....kttttttttttttttk....",
    "...kltlllllttbggggrgk...",
    "..kktlcclllttbgggrwrkk..",
    "..kltlcllllttbggggrggk..",
    ".kkllllllllttbgyggytgkk.",
    ".kbbllllllgttyygggytggk.",
    ".kbblllllggyybbbgygtggk.",
    ".kttttttttyttttttyttttk.",
    ".ktttttttytttttttyttttk.",
    ".kbbblgygggttbbggygtbbk.",
    ".kbbbrrggggttgbggygtbbk.",
    ".kkbrwwggggttgbggygtbkk.",
    "..kbtrrggyyttgggyggbbk..",
    "..kktbbggggyyggbygbbkk..",
    "...kbtbggggttyyyrrtbk...",
    "....kbtbgggttbbbwwrk....",
    ".....kkbbbbttbbbrkk.....",
    "......kkkbbttbbkkk......",
    "........kkkkkkkk........",
    "........................"
};

// Teal and maroon, the letters t and r, are not declared at this size, so no pixel here may use
// them. That makes 1 + 8 + 16 = 25 strings.
constexpr const char* kIcon16[] = {
    "16 16 8 1",
    ". c None",
    "k c #000080",
    "b c #0000FF",
    "g c #008000",
    "l c #00FF00",
    "c c #00FFFF",
    "w c #FFFFFF",
    "y c #FFFF00",
    "................",
    ".....kkkkkk.....",
    "...kklllbbbkk...",
    "..kkllllbbggkk..",
    "..klccllbgggww..",
    ".kllcclbbgyywwk.",
    ".kbllllgbyggygk.",
    ".kblllgyybggygk.",
    ".kbblgygbbggybk.",
    ".kbbyygggbgygbk.",
    ".kbwwygggggygbk.",
    "..kwwgyyygbybk..",
    "..kkbggggyywwk..",
    "...kkbbbbbbww...",
    ".....kkkkkk.....",
    "................"
};
// clang-format on

// 24 pixels: the notification area's icon at 150 %.
constexpr IconImage kImages[] = {{32, kIcon32}, {24, kIcon24}, {16, kIcon16}};

} // namespace

// The size beside each picture in kImages must equal the width in its header: the lookup goes by
// the former, and Qt builds the image by the latter. ResourceTables.h declares this object extern;
// without that include, a const at namespace scope would be private to this file.
const IconResource kMainIcon{IDR_MAINFRAME, kImages};
