/*
 * Hands the command line to DemoApplication and returns its exit code.
 */
#include "DemoApplication.h"

int main(int argc, char** argv)
{
    DemoApplication application;
    return application.exec(argc, argv);
}
