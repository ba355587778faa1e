// The exporter: each format's content, then the SAUCE record after it.
#include "art/formats/export_file.h"

#include "art/formats/format_table.h"

namespace quarnel {

std::string exportFile(const WindowCells& cells, ArtFormat format, const ExportOptions& options,
                       std::vector<std::string>& warnings) {
  const FormatWriter write = formatWriter(format);
  if (write == nullptr) throw ArtError("cannot write " + std::string(formatName(format)) + " files");
  const std::string content = write(cells, options, warnings);
  return content + sauceTrailer(exportSauce(options, format, content.size(), warnings));
}

}  // namespace quarnel
