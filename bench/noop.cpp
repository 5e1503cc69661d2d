// A C++ program that does nothing, linked against the C++ standard library as
// tch-norms-cli is: the floor for the start-up cost of one CLI call.
#include <iostream>

int main() {
  std::cout.flush();
  return 0;
}
