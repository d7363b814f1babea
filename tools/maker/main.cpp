/*
 * Hands over to RunMaker, whose result becomes the exit code.
 */
#include "tools/maker/MakerWindow.h"

int main(int argc, char** argv) { return tarnix::RunMaker(argc, argv); }
