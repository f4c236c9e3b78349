// Writes the load benchmarks' workbook of N cells (default 1,000,000) into the
// temporary folder, if it is not there yet, and prints its path.
#include <cstdio>
#include <cstdlib>

#include "bench_workbook.h"

int main(int argc, char** argv) {
    int cells = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
    if (cells < 10) {
        std::fprintf(stderr, "usage: make_bench_workbook [CELLS]\n");
        return 2;
    }
    std::printf("%s\n", bench::benchWorkbook(cells).c_str());
}
