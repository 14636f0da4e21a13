// clover-farm: see src/app/App.h for what it does with its options.

#include <string>
#include <vector>

#include "app/App.h"

int main(int argc, char** argv) {
    return clover::RunProgram(std::vector<std::string>(argv + 1, argv + argc));
}
