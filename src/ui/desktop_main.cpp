#include "app/start.h"
#include "ui/open_window.h"

// The desktop program: the whole program, windows included. The console
// program hands every start that opens a window to it.
int main(int argc, char** argv) {
    return zd::RunProgram(argc, argv, zd::OpenWindow);
}
