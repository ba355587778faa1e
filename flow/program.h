// The program from start-up to exit status: it picks the devices that fit
// the standard streams, runs the conversion and ends it the one way that
// fits what happened.
#pragma once

namespace quarnel {

int runProgram(int argc, const char* const* argv);

}  // namespace quarnel
