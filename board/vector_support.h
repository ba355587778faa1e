// Whether this processor has the vector instructions (x86 AVX2) that the
// fast ways of scanning and coding use. Asked once; elsewhere, or on an
// older processor, the portable ways run.
#pragma once

namespace quarnel {

bool vectorInstructionsAvailable();

}  // namespace quarnel
