// The entry of quarnel-art, the art companion.
#include "art/command/command_line.h"

int main(int argc, char** argv) { return quarnel::runArtCommand(argc, argv, QUARNEL_VERSION); }
