// tessaro-sim: drives the calculator headless from key tokens and prints its state as JSON.
#include "sim/Simulator.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return tessaro::sim::runMain(args, std::cin, std::cout, std::cerr);
}
