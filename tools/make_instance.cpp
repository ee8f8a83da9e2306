// Writes a generated instance as the three files the program reads:
//   make_instance SEED DIRECTORY
#include "instances/instance_files.hpp"
#include "instances/instance_generator.hpp"

#include <cstdlib>
#include <iostream>
#include <string>

// A missing or extra argument is a usage error with status 2, which is kept apart from status 1
// for a write failure.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "uso: make_instance SEMENTE DIRETORIO\n";
        return 2;
    }
    char* end = nullptr;
    const unsigned long seed = std::strtoul(argv[1], &end, 10);
    // An empty argument, or any character strtoul did not read as a base-10 digit, refuses the
    // seed.
    if (*argv[1] == '\0' || *end != '\0') {
        std::cerr << "semente invalida: " << argv[1] << '\n';
        return 2;
    }
    // The cast keeps the seed modulo 2^32, so 4294967297 reaches generate_instance as 1.
    const knapsack::Instance instance =
        knapsack::generate_instance(static_cast<std::uint32_t>(seed));
    // save_instance answers false when the files could not be written, and that ends with status
    // 1.
    if (!knapsack::save_instance(instance, argv[2])) {
        std::cerr << "nao foi possivel escrever em " << argv[2] << '\n';
        return 1;
    }
    std::cout << "penalidade (peso maximo) = " << instance.penalty << '\n';
    return 0;
}
