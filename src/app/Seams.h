#pragma once

// Installs the implementations of the seams the lower folders declare (core/Seam.h). The program
// and the test programs call it first thing; SeamsAtStart.cpp does for benchmarks and fuzz targets.
void installSeams();
