#include "app/start.h"

int main(int argc, char** argv) {
    return zd::runProgram(argc, argv);
}
