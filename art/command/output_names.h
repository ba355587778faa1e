// The names of the outputs a call makes itself. A screen image is loaded in
// quarnel by typing its name, which quarnel folds to lower case, cuts at
// its first "." and checks byte by byte; so an image's own name must
// survive all three, and two outputs of one call must not meet on one name.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "art/command/batch_outputs.h"

namespace quarnel {

// `stem` (UTF-8, as the file system spells it) with every character that
// would not come back from typing it at quarnel's prompt made "_": a ".",
// a byte quarnel's name check refuses, a character code page 437 lacks, a
// byte that is not UTF-8. Empty becomes "_".
std::string loadableStem(std::string_view stem);

// The outputs of one call, named as they come.
class OutputNames {
 public:
  // Where the output of `input` with `extension` goes. A name given with -o
  // is used as given. A name made here, beside the input or in the -o
  // folder, has a stem quarnel can load when it is a screen image, and is
  // never one that an earlier output of the call has, in any case: the
  // later one gets the input's extension ("a-xb.bsv") or a number after it.
  // Each change, and a given screen image's name that quarnel could not
  // load, is a line in `warnings`.
  std::string pathFor(const std::string& input, const OutputOption& option, std::string_view extension,
                      std::vector<std::string>& warnings);

 private:
  std::set<std::pair<std::string, std::string>> taken_;  // folder, name folded to lower case
};

}  // namespace quarnel
