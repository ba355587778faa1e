// The whole art with the 80 x 25 window's frame drawn on it, so that an
// artist sees what a screen image or a board gets before converting.
#pragma once

#include "art/picture/art_image.h"
#include "art/picture/window.h"

namespace quarnel {

// The glyphs and colour of the frame: double lines, bright yellow on black.
inline constexpr ArtCell kFrameTopLeft{0xC9, 0x0E};
inline constexpr ArtCell kFrameTopRight{0xBB, 0x0E};
inline constexpr ArtCell kFrameBottomLeft{0xC8, 0x0E};
inline constexpr ArtCell kFrameBottomRight{0xBC, 0x0E};
inline constexpr ArtCell kFrameAcross{0xCD, 0x0E};
inline constexpr ArtCell kFrameDown{0xBA, 0x0E};

// The art, grown to hold the whole window where the window reaches past it,
// with a row put in above and below the window and a column left and right
// of it, which hold the frame; every cell of the art still shows, the rest
// of those rows and columns blank. Inside the frame stand `window`'s cells,
// as the screen image gets them. The result is two cells wider and higher.
ArtImage framedArt(const ArtImage& image, WindowPlace place, const WindowCells& window);

}  // namespace quarnel
