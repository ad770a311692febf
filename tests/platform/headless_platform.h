// Starts the headless host once for the platform's tests, with script lines
// the tests queue; between lines the virtual clock runs to the next deadline.
#pragma once

#include <string>
#include <vector>

#include "win16_printers.h"

void StartHeadlessPlatform();
void QueueLines(const std::vector<std::string> &lines);
void DropLines();
