// The three standard streams as a program finds them at its start.
#pragma once

namespace quarnel {

// Opens each of standard input, output and error that the caller left
// closed on /dev/null, before anything else is opened: otherwise the first
// file the run opens would become that stream, and what is written to the
// stream would go into the file. A closed input then reads as an empty one,
// and a closed output is an empty sink.
void openClosedStandardStreams();

// A write to a pipe whose reader has gone, or past the file size limit,
// fails (EPIPE, EFBIG) instead of killing the process with SIGPIPE or
// SIGXFSZ, so that the failure is reported and nothing is left half done.
void failWritesInsteadOfDying();

}  // namespace quarnel
