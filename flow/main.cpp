// The program's entry.
#include "flow/program.h"

int main(int argc, char** argv) { return quarnel::runProgram(argc, argv); }
