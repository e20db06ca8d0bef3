/*
 * Runs the console program, giving it the desktop handoff to call.
 */
#include "app/desktop_handoff.h"
#include "app/start.h"

int main(int argc, char** argv) {
    return zd::RunProgram(argc, argv, zd::HandOverToDesktop);
}
