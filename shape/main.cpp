// zonelens-shape: the picture, the fabrication solids, the openEMS geometry
// and the figures of a lens from the tor file that zonelens exported.
#include <iostream>
#include <string_view>
#include <vector>

#include "shape/shape_program.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return zonelens::shape::run_shape_program(arguments, std::cout, std::cerr);
}
