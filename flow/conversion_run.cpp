// The run, step by step, as the user lives through it: the intro, the list,
// the image, the scan, the board name, the board file, a clean screen.
// Each step marks its call site first, so that a failure anywhere below it
// is reported at that step.
#include "flow/conversion_run.h"

#include "board/board_file.h"
#include "board/board_scan.h"
#include "board/tile_coding.h"
#include "flow/intro_screen.h"
#include "flow/run_names.h"
#include "core/call_sites.h"
#include "files/image_listing.h"
#include "files/screen_image.h"

namespace quarnel {
namespace {

constexpr int kBoardFileNumber = 1;
// The prompt bar covers screen rows 2 and 3: cells 80 to 239.
constexpr int kPromptBarFirstCell = 80;
constexpr int kPromptBarLastCell = 239;

}  // namespace

void runConversion(Console& console, OutputFiles& files, const std::string& tail) {
  // Start-up and image selection.
  const bool noCompression = noCompressionRequested(tail);

  markCallSite(site::ClearBeforeIntro);
  console.clearScreen();
  markCallSite(site::LoadIntro);
  loadIntroScreen(console.screen());
  markCallSite(site::WaitIntroKey);
  console.waitKey();  // which key does not matter
  markCallSite(site::ClearAfterIntro);
  console.clearScreen();
  markCallSite(site::ListImages);
  listMatchingFiles(console, "*.BSV");
  markCallSite(site::ReadFileName);
  const ByteString typedFileName = console.readLine("Enter file name:", true);
  markCallSite(site::MakeBaseName);
  const ByteString baseName = baseNameOf(typedFileName);
  markCallSite(site::LoadImage);
  loadScreenImage(console.screen(), baseName + ".bsv");
  // From here on the screen's bytes are read and written directly by offset.
  const ScreenImage screenBytes = console.screen().bytes();

  // Board scan, tile coding and the blocks that do not depend on the name.
  markCallSite(site::ScanBoard);
  const ScanResult scan = scanBoard(screenBytes);
  markCallSite(site::CodeTiles);
  const ByteString tileData = codeTiles(scan.tiles, noCompression);
  markCallSite(site::BuildInfoBlock);
  const ByteString infoBlock = buildInfoBlock();
  markCallSite(site::BuildTrailerBlock);
  const ByteString trailerBlock = buildTrailerBlock(scan.smiley);

  // Board naming and saving.
  markCallSite(site::MoveToPromptBar);
  console.moveCursor(2, 1);
  markCallSite(site::SetBarColours);
  console.setColours(0, 7);
  markCallSite(site::PaintPromptBar);
  for (int cell = kPromptBarFirstCell; cell <= kPromptBarLastCell; ++cell) {
    console.poke(cell * 2, 32);
    console.poke(cell * 2 + 1, kBlackOnLightGrey);
  }
  markCallSite(site::PrintBoardPrompt);
  console.printTextAndEndLine("Enter a name for this board (max 33 chars):");
  markCallSite(site::ReadBoardName);
  const ByteString typedBoardName = console.readLine("", true);
  markCallSite(site::CutBoardName);
  const ByteString boardName = boardNameOf(typedBoardName);
  markCallSite(site::BuildNameBlock);
  const ByteString nameBlock = buildNameBlock(boardName);
  markCallSite(site::BuildSizeWord);
  const ByteString sizeWord = buildSizeWord(nameBlock, tileData, infoBlock, trailerBlock);

  markCallSite(site::OpenBoardFile);
  files.open(kBoardFileNumber, baseName + ".brd");
  markCallSite(site::AppendSizeWord);
  files.append(kBoardFileNumber, sizeWord);
  markCallSite(site::AppendNameBlock);
  files.append(kBoardFileNumber, nameBlock);
  markCallSite(site::AppendTileData);
  files.append(kBoardFileNumber, tileData);
  markCallSite(site::AppendInfoBlock);
  files.append(kBoardFileNumber, infoBlock);
  markCallSite(site::AppendTrailerBlock);
  files.append(kBoardFileNumber, trailerBlock);
  markCallSite(site::CloseBoardFile);
  files.close(kBoardFileNumber);

  markCallSite(site::ResetColours);
  console.setColours(7, 0);
  markCallSite(site::ClearAtEnd);
  console.clearScreen();
  markCallSite(site::NormalEnd);
}

}  // namespace quarnel
