/*
 * Starts the program through RunProgram, whose result becomes the exit code.
 */
#include "gui/main/Application.h"

int main(int argc, char** argv) { return norven::RunProgram(argc, argv); }
