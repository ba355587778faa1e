// The reference program for start-up figures: a C++ program, linked against
// the same standard library as ours, that starts and ends at once.
#include <string>

int main(int argc, char** argv) {
  // Never true in a measured run; it only keeps the C++ library in the link.
  if (argc > 1000) return static_cast<int>(std::to_string(argc).size() + std::string(argv[0]).size());
  return 0;
}
