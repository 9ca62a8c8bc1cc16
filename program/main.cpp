/*
 * Program entry: hands the command line to runCorvellum and returns its exit code.
 */
#include "shell/ProgramStart.h"

int main(int argc, char** argv)
{
    return runCorvellum(argc, argv);
}
