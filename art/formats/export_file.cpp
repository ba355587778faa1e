// The exporter: each format's content, then the SAUCE record after it.
#include "art/formats/export_file.h"

#include "art/formats/write_ansi.h"
#include "art/formats/format_table.h"
#include "art/formats/write_xbin.h"

namespace quarnel {

std::string exportFile(const WindowCells& cells, ArtFormat format, const ExportOptions& options,
                       std::vector<std::string>& warnings) {
  std::string content;
  switch (format) {
    case ArtFormat::ansi:
      content = ansiArt(cells, warnings);
      break;
    case ArtFormat::bin:
      content.assign(cells.begin(), cells.end());
      break;
    case ArtFormat::xbin:
      content = xbinFile(cells, options.iceColours);
      break;
    default:
      throw ArtError("cannot write " + std::string(formatName(format)) + " files");
  }
  return content + sauceTrailer(exportSauce(options, format, content.size(), warnings));
}

}  // namespace quarnel
