// Checking one file: the window as the board would see it, the report, and
// the marked picture.
#include "art/command/check_job.h"

#include "art/command/batch_outputs.h"
#include "art/command/check.h"
#include "art/command/jobs.h"
#include "art/command/printable_text.h"
#include "art/picture/png_picture.h"

namespace quarnel {

FileProduct checkJob(const InputFile& input, const SourceOptions& source, bool picture, bool& lost) {
  WindowedArt art = readWindow(input, source);
  const std::vector<CheckLoss> losses = checkWindow(art.cells, art.place);
  if (!losses.empty()) lost = true;
  // Standard output holds the report alone; a picture goes to a file.
  writeStandardOutput(checkReport(printableText(input.path), losses, art.place));
  FileProduct product{std::string(kPictureExtension), {}, std::move(art.warnings), std::move(art.notes)};
  if (picture) product.bytes = renderPicture(markedWindow(art.cells, losses), {false, art.image.iceColours});
  return product;
}

}  // namespace quarnel
