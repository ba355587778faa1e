// The fixed location of each step of the run, shown in the error report as
// SSSS:OOOO. Every step has one, so that a report always names the step the
// run stopped in. The flow marks a step with markCallSite(site::X) just
// before it takes it. Offsets go up in the order of the run; the high byte
// names the phase, the low byte the step within it.
#pragma once

#include "core/run_error.h"

namespace quarnel::site {

inline constexpr std::uint16_t kSegment = 0x0000;

// Start-up and image selection.
inline constexpr CallSite ClearBeforeIntro{kSegment, 0x0102};
inline constexpr CallSite LoadIntro{kSegment, 0x0103};
inline constexpr CallSite WaitIntroKey{kSegment, 0x0104};
inline constexpr CallSite ClearAfterIntro{kSegment, 0x0105};
inline constexpr CallSite ListImages{kSegment, 0x0106};
inline constexpr CallSite ReadFileName{kSegment, 0x0107};
inline constexpr CallSite MakeBaseName{kSegment, 0x0108};
inline constexpr CallSite LoadImage{kSegment, 0x010A};

// Board scan, tile coding and the fixed blocks.
inline constexpr CallSite ScanBoard{kSegment, 0x0201};
inline constexpr CallSite CodeTiles{kSegment, 0x0301};
inline constexpr CallSite BuildInfoBlock{kSegment, 0x0401};
inline constexpr CallSite BuildTrailerBlock{kSegment, 0x0402};

// Board naming and saving.
inline constexpr CallSite MoveToPromptBar{kSegment, 0x0501};
inline constexpr CallSite SetBarColours{kSegment, 0x0502};
inline constexpr CallSite PaintPromptBar{kSegment, 0x0503};
inline constexpr CallSite PrintBoardPrompt{kSegment, 0x0504};
inline constexpr CallSite ReadBoardName{kSegment, 0x0505};
inline constexpr CallSite CutBoardName{kSegment, 0x0506};
inline constexpr CallSite BuildNameBlock{kSegment, 0x0507};
inline constexpr CallSite BuildSizeWord{kSegment, 0x0508};
inline constexpr CallSite OpenBoardFile{kSegment, 0x0509};
inline constexpr CallSite AppendSizeWord{kSegment, 0x050A};
inline constexpr CallSite AppendNameBlock{kSegment, 0x050B};
inline constexpr CallSite AppendTileData{kSegment, 0x050C};
inline constexpr CallSite AppendInfoBlock{kSegment, 0x050D};
inline constexpr CallSite AppendTrailerBlock{kSegment, 0x050E};
inline constexpr CallSite CloseBoardFile{kSegment, 0x050F};
inline constexpr CallSite ResetColours{kSegment, 0x0510};
inline constexpr CallSite ClearAtEnd{kSegment, 0x0511};
inline constexpr CallSite NormalEnd{kSegment, 0x0512};

}  // namespace quarnel::site
