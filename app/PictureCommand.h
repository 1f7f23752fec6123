#pragma once

// vellix --picture IN OUT.bmp [options]: any picture made into the one-bit
// Windows bitmap a Bitmap item holds, with the choices of the picture dialog,
// without a window or a display.

#include <string>

// Runs the command for the arguments after the program's name (args[0] is
// "--picture"). Returns the exit status: 0 written, 1 not written (the reason on
// standard error), 2 usage error (what is wrong in usage, "" otherwise).
int RunPictureCommand(int argc, char** argv, std::string& usage);
