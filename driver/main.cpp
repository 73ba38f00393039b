// zonelens: designs a zoned dielectric lens for a feed antenna.
#include "driver/driver.h"
#include "textio/runtime.h"

int main(int argc, char** argv) {
  return textio::run_program(argc, argv, zonelens::run_driver);
}
