// The hand-over from the program (app/launcher/main.cpp), which links only
// what the command line and the single-instance hand-over need, to the
// instance's part with every window library (app/main.cpp), which it loads
// once it has become the instance.
#pragma once

#include "app/core/command_line.h"
#include "app/core/single_instance.h"

#include <memory>

// The library's file name; it lies in lib/corvane beside the program's folder.
#define CORVANE_INSTANCE_LIBRARY "libcorvane_instance.so"

// Runs the instance until its last window closes and gives the exit code; the
// lock and socket of `instance` are this process's already.
extern "C" int corvane_run_instance(char** argv, const corvane::app::CommandLineResult& request,
                                    std::unique_ptr<corvane::app::SingleInstance>& instance);
using CorvaneRunInstance = decltype(&corvane_run_instance);
