// The entry of quarnel-art, the art companion.
#include "art/art_command.h"

int main(int argc, char** argv) { return quarnel::runArtCommand(argc, argv, QUARNEL_VERSION); }
