// A C++ program that does nothing, linked against the shared C++ standard
// library as a C++ program ordinarily is: the floor for the start-up cost of
// one CLI call (tch-norms-cli carries its C++ runtime linked in).
#include <iostream>

int main() {
  std::cout.flush();
  return 0;
}
